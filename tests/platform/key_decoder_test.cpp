#include "platform/key_decoder.h"

#include <gtest/gtest.h>

#include "platform/keys.h"

namespace {

using Keys = std::vector<std::string>;

struct KeyCase {
    std::string bytes;
    Keys keys;
};

// Each case is fed with an "x" behind it: the sequence must end exactly
// where it should, leaving the "x" as the next key.
void expectDecodes(const std::vector<KeyCase>& cases) {
    for (const KeyCase& keyCase : cases) {
        KeyDecoder decoder;
        Keys expected = keyCase.keys;
        expected.push_back("x");
        EXPECT_EQ(decoder.feed(keyCase.bytes + "x"), expected) << "bytes: " << ::testing::PrintToString(keyCase.bytes);
        EXPECT_FALSE(decoder.waiting());
    }
}

const Keys none{};

TEST(KeyDecoder, XtermAndVte) {
    expectDecodes({
        {"\x1bOP", {keys::f1}},
        {"\x1b[A", {keys::up}},
        {"\x1b[B", {keys::down}},
        {"\x1bOA", {keys::up}},  // application cursor keys
        {"\x1bOB", {keys::down}},
        {"\x1b[3~", {keys::del}},
        {"\x1b[1;2A", {keys::up}},  // Shift counts as the plain key
        {"\x1b[1;2P", {keys::f1}},
        {"\x1b[3;2~", {keys::del}},
        {"\x1b[1;5A", none},  // Ctrl, Alt and Meta make keys the program does not know
        {"\x1b[1;3B", none},
        {"\x1b[1;5P", none},
        {"\x1b[3;5~", none},
        {"\x1bOQ", none},  // F2
        {"\x1b[15~", none},  // F5
        {"\x1b[24;2~", none},  // Shift+F12
        {"\x1b[H", none},  // Home
        {"\x1bOH", none},
        {"\x1b[F", none},  // End
        {"\x1b[5~", none},  // PgUp
        {"\x1b[C", none},  // right
        {"\x1b[D", none},  // left
        {"\x1b[2~", none},  // Ins
        {"\x1b[200~", none},  // start of a paste
    });
}

TEST(KeyDecoder, Rxvt) {
    expectDecodes({
        {"\x1b[11~", {keys::f1}},
        {"\x1b[A", {keys::up}},
        {"\x1b[3~", {keys::del}},
        {"\x1b[a", {keys::up}},  // Shift+Up
        {"\x1b[b", {keys::down}},
        {"\x1b[3$", {keys::del}},  // Shift+Del
        {"\x1bOa", none},  // Ctrl+Up
        {"\x1b[3^", none},  // Ctrl+Del
        {"\x1b[11^", none},
        {"\x1b[12~", none},  // F2
        {"\x1b[7~", none},  // Home
        {"\x1b[7$", none},
        {"\x1b[c", none},  // Shift+Right
    });
}

TEST(KeyDecoder, LinuxConsole) {
    expectDecodes({
        {"\x1b[[A", {keys::f1}},
        {"\x1b[[B", none},  // F2 to F5
        {"\x1b[[E", none},
        {"\x1b[A", {keys::up}},
        {"\x1b[B", {keys::down}},
        {"\x1b[3~", {keys::del}},
        {"\x1b[1~", none},  // Home
        {"\x1b[4~", none},  // End
        {"\x1b[25~", none},  // Shift+F1, which it calls F13
    });
}

TEST(KeyDecoder, TmuxAndScreen) {
    expectDecodes({
        {"\x1bOP", {keys::f1}},
        {"\x1b[A", {keys::up}},
        {"\x1bOB", {keys::down}},
        {"\x1b[3~", {keys::del}},
        {"\x1b[1;2B", {keys::down}},
        {"\x1b[1~", none},
        {"\x1b[6~", none},
    });
}

TEST(KeyDecoder, SwallowsUnknownAndBrokenSequences) {
    expectDecodes({
        {"\x1b[99;99z", none},
        {"\x1b[?1;2c", none},  // a device answer
        {"\x1b[1 q", none},  // with an intermediate byte
        {"\x1b[2\x01", none},  // broken off by a control byte: both dropped
        {"\x1bO5Q", none},  // old xterm: Shift+F2
        {"\x1bO2P", {keys::f1}},  // old xterm: Shift+F1
    });
}

TEST(KeyDecoder, PlainAndControlKeys) {
    expectDecodes({
        {"\r", {keys::enter}},
        {"\n", {keys::enter}},
        {"\x7f", {keys::backspace}},
        {"\b", {keys::backspace}},
        {"\t", {keys::tab}},
        {"a Z~1", {"a", " ", "Z", "~", "1"}},
        {"\x01\x03\x04\x1a\x1c\x00", none},  // other Ctrl keys, Ctrl-C among them
        {std::string("\0", 1), none},
        {"\x1b\x1b[A", {keys::escape, keys::up}},
    });
}

std::string alt(int scanCode) { return std::string{'\0', static_cast<char>(scanCode)}; }

// Alt+key is the extended key DOS gave for it, by the key's place; the
// screens ignore those, so Alt+E no longer ends the program as Esc, E did.
TEST(KeyDecoder, AltWithAKeyIsAnExtendedKey) {
    expectDecodes({
        {"\x1b" "a", {alt(30)}},
        {"\x1b" "A", {alt(30)}},  // with Shift the same key
        {"\x1b" "e", {alt(18)}},
        {"\x1b" "q", {alt(16)}},
        {"\x1b" "]", {alt(27)}},
        {"\x1b" "l", {alt(38)}},
        {"\x1b" "`", {alt(41)}},
        {"\x1b" "~", {alt(41)}},
        {"\x1b" "\\", {alt(43)}},
        {"\x1b" "z", {alt(44)}},
        {"\x1b" "/", {alt(53)}},
        {"\x1b" "?", {alt(53)}},
        {"\x1b" "1", {alt(120)}},
        {"\x1b" "!", {alt(120)}},
        {"\x1b" "0", {alt(129)}},
        {"\x1b" "-", {alt(130)}},
        {"\x1b" "=", {alt(131)}},
        {"\x1b" " ", {alt(57)}},
        {"\x1b" "\r", {alt(28)}},
        {"\x1b" "\t", {alt(165)}},
        {"\x1b" "\x7f", {alt(14)}},
        {"\x1b" "\x01", none},  // Ctrl+Alt+A
        {"\x1b" "ä", none},  // no DOS key to give
        {"\x1b" "\xC3", none},  // and broken UTF-8 is dropped with its Esc
    });
}

TEST(KeyDecoder, NoAltKeyIsOneTheScreensActOn) {
    for (int byte = 0x20; byte < 0x7F; ++byte) {
        KeyDecoder decoder;
        Keys decoded = decoder.feed(std::string{'\x1b', static_cast<char>(byte)});
        if (decoder.waiting()) decoded = decoder.timeout();  // Alt+O and Alt+[ begin sequences
        ASSERT_EQ(decoded.size(), 1u) << byte;
        EXPECT_TRUE(keys::isExtended(decoded[0])) << byte;
        for (const std::string& used : {keys::f1, keys::up, keys::down, keys::del}) EXPECT_NE(decoded[0], used) << byte;
    }
}

// Bytes as separate reads; "" is the escape wait running out before the
// next read. A sequence whose rest comes within the wait is the sequence;
// one cut by the wait is not.
TEST(KeyDecoder, SplitReadsAndTheEscapeWait) {
    struct SplitCase {
        std::vector<std::string> reads;
        Keys keys;
    };
    const SplitCase cases[] = {
        {{"\x1b", "[A"}, {keys::up}},
        {{"\x1b", "[", "3", "~"}, {keys::del}},
        {{"\x1b", "OP"}, {keys::f1}},
        {{"\x1b[1", ";5", "A"}, none},
        {{"\x1b", "", "[A"}, {keys::escape, "[", "A"}},
        {{"\x1b", "e"}, {alt(18)}},  // Alt+E from a terminal that sends it in two reads
        {{"\x1b", "", "e"}, {keys::escape, "e"}},  // Esc, then E typed after the wait
        {{"\x1b", ""}, {keys::escape}},
        {{"\x1b[", ""}, {alt(26)}},
        {{"\x1bO", ""}, {alt(24)}},
        {{"\x1b[1;", ""}, none},
        {{"\x1b", "\x1b", ""}, {keys::escape, keys::escape}},
        {{"\xC3", "\xA4"}, {"\x84"}},
        {{"\xC3", "", "\xA4"}, none},
    };
    for (const SplitCase& split : cases) {
        KeyDecoder decoder;
        Keys decoded;
        for (const std::string& read : split.reads)
            for (std::string& key : read.empty() ? decoder.timeout() : decoder.feed(read)) decoded.push_back(std::move(key));
        EXPECT_EQ(decoded, split.keys) << ::testing::PrintToString(split.reads);
        EXPECT_FALSE(decoder.waiting()) << ::testing::PrintToString(split.reads);
    }
}

TEST(KeyDecoder, TypedUtf8BecomesCp437) {
    expectDecodes({
        {"ä", {"\x84"}},
        {"ö", {"\x94"}},
        {"ü", {"\x81"}},
        {"Ä", {"\x8e"}},
        {"Ö", {"\x99"}},
        {"Ü", {"\x9a"}},
        {"ß", {"\xe1"}},
        {"µ", {"\xe6"}},
        {"°", {"\xf8"}},
        {"Ω±", {"\xea", "\xf1"}},
        {"€", none},  // CP437 has no euro sign
        {"☺", none},  // a glyph CP437 shows only for a control byte
        {"\xF0\x9F\x98\x80", none},  // emoji
        {"\xC3", none},  // a lead byte without its continuation
        {"\x80\xBF\xFF\xC0\x80", none},  // stray, impossible and overlong bytes
        {"\xED\xA0\x80", none},  // a surrogate
    });
}

TEST(KeyDecoder, GivesSeveralKeysFromOneFeed) {
    KeyDecoder decoder;
    EXPECT_EQ(decoder.feed("ab\x1b[Ac\x1bOP\r"), (Keys{"a", "b", keys::up, "c", keys::f1, keys::enter}));
}

// Wherever the bytes are cut into feeds, the keys are the same.
TEST(KeyDecoder, SplitFeedsGiveTheSameKeys) {
    const std::string input = "ä\x1b[Aö\x1b[11~\x1bOPx\x1b[3~ß\x1b[[A€µ\x1b[1;5A\x1b[3$Ü\r";
    const Keys expected{"\x84", keys::up, "\x94", keys::f1, keys::f1, "x", keys::del,
                        "\xe1", keys::f1, "\xe6", keys::del, "\x9a", keys::enter};
    KeyDecoder whole;
    ASSERT_EQ(whole.feed(input), expected);
    for (std::size_t cut = 1; cut < input.size(); ++cut) {
        KeyDecoder decoder;
        Keys keys = decoder.feed(input.substr(0, cut));
        for (std::string& key : decoder.feed(input.substr(cut))) keys.push_back(std::move(key));
        EXPECT_EQ(keys, expected) << "cut at " << cut;
    }
    KeyDecoder byteByByte;
    Keys keys;
    for (char byte : input)
        for (std::string& key : byteByByte.feed(std::string(1, byte))) keys.push_back(std::move(key));
    EXPECT_EQ(keys, expected);
}

TEST(KeyDecoder, LoneEscWaitsForTheTimeout) {
    KeyDecoder decoder;
    EXPECT_EQ(decoder.feed("\x1b"), none);
    EXPECT_TRUE(decoder.waiting());
    EXPECT_EQ(decoder.timeout(), Keys{keys::escape});
    EXPECT_FALSE(decoder.waiting());
    EXPECT_EQ(decoder.timeout(), none);
}

TEST(KeyDecoder, EscFollowedByTheRestOfASequenceIsTheSequence) {
    KeyDecoder decoder;
    EXPECT_EQ(decoder.feed("\x1b"), none);
    EXPECT_EQ(decoder.feed("[B"), Keys{keys::down});
}

TEST(KeyDecoder, TwoEscsAreTwoKeys) {
    KeyDecoder decoder;
    EXPECT_EQ(decoder.feed("\x1b\x1b"), Keys{keys::escape});
    EXPECT_EQ(decoder.timeout(), Keys{keys::escape});
}

TEST(KeyDecoder, TimeoutDropsAnUnfinishedSequenceOrCharacter) {
    KeyDecoder decoder;
    EXPECT_EQ(decoder.feed("\x1b[1;"), none);
    EXPECT_EQ(decoder.timeout(), none);
    EXPECT_EQ(decoder.feed("A"), Keys{"A"});
    EXPECT_EQ(decoder.feed("\xC3"), none);
    EXPECT_EQ(decoder.timeout(), none);
    EXPECT_EQ(decoder.feed("\xA4o"), Keys{"o"});
}

}  // namespace
