#include "platform/windows_codepage.h"

#include <cstdint>
#include <cstring>

namespace {

// Every byte's Windows form, and whether it stays in the text: '@' is left
// out of the lists, code 0 is no character of a text file.
struct AnsiTable {
    ByteMapping windows = dosToWindows;
    std::array<unsigned char, 256> kept{};
};

constexpr AnsiTable ansiTable = [] {
    AnsiTable table;
    table.kept.fill(1);
    table.kept['@'] = 0;
    table.kept[0] = 0;
    return table;
}();

// The end of the run of bytes from start on that the conversion copies
// unchanged: printable ASCII other than '@' (bytes above 127 may change;
// CR and code 0 are line ends or no characters; the other control bytes
// stay as they are but are left to the byte-by-byte rule too). Eight
// bytes at a time: subtracting a constant from every byte borrows out of
// exactly the bytes below it, and then leaves their top bit set where their
// own top bit was clear; the '@' test is that for 1 on the bytes with '@'
// turned into 0.
bool isPlainWord(std::uint64_t word) {
    constexpr std::uint64_t ones = 0x0101010101010101ull, highs = 0x8080808080808080ull;
    const std::uint64_t at = word ^ (ones * '@');
    return ((word | ((word - 32 * ones) & ~word) | ((at - ones) & ~at)) & highs) == 0;
}

std::size_t plainRunEnd(std::string_view text, std::size_t start) {
    std::size_t i = start;
    for (; i + 8 <= text.size(); i += 8) {
        std::uint64_t word;
        std::memcpy(&word, text.data() + i, sizeof word);
        if (!isPlainWord(word)) break;
    }
    while (i < text.size()) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c < 32 || c >= 128 || c == '@') break;
        ++i;
    }
    return i;
}

// What each byte is to conversionOf: 1 where it stops a text from
// converting byte for byte, 2 where its Windows form differs from it.
constexpr std::array<unsigned char, 256> byteKinds = [] {
    std::array<unsigned char, 256> kinds{};
    for (std::size_t byte = 0; byte < kinds.size(); ++byte) {
        const unsigned char windows = dosToWindows[byte];
        if (byte < 32 || byte == '@') kinds[byte] |= 1;
        if (windows != byte) kinds[byte] |= 2;
    }
    return kinds;
}();

// A byte the table changes becomes one of the same kind: printable, not '@'.
static_assert([] {
    for (std::size_t byte = 0; byte < 256; ++byte)
        if (dosToWindows[byte] != byte && (byteKinds[byte] & 1 || dosToWindows[byte] < 32 || dosToWindows[byte] == '@'))
            return false;
    return true;
}());

}  // namespace

std::string ansiText(std::string_view dosText) {
    // One pass over the bytes, giving what reading the text line by line
    // and ending each line anew gives: code 0 is dropped, a CR and an LF
    // directly after it (code 0 between them dropped) end a line, a lone LF
    // stays in its line, and a last line without its end gets CR LF. The
    // text is the program's own list, so it is converted whole: a Ctrl-Z
    // that a record's text brought into it is a byte like any other.
    const std::string_view text = dosText;
    std::string converted;
    converted.reserve(text.size() + 2);  // a lone CR, which grows by its LF, is rare
    std::size_t lineStart = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Most of a list is blanks, digits and letters, copied as they stand.
        const std::size_t runEnd = plainRunEnd(text, i);
        converted.append(text.substr(i, runEnd - i));
        i = runEnd;
        if (i == text.size()) break;
        const auto c = static_cast<unsigned char>(text[i]);
        if (c == '\r') {
            converted += "\r\n";
            std::size_t next = i + 1;
            while (next < text.size() && text[next] == '\0') ++next;
            if (next < text.size() && text[next] == '\n') i = next;
            lineStart = i + 1;
            continue;
        }
        if (ansiTable.kept[c]) converted += static_cast<char>(ansiTable.windows[c]);
    }
    // A last line without its line end, unless it holds nothing but code 0.
    if (text.find_first_not_of('\0', lineStart) != std::string_view::npos) converted += "\r\n";
    return converted;
}

Conversion conversionOf(std::string_view dosText) {
    unsigned char kinds = 0;
    for (const char byte : dosText) kinds |= byteKinds[static_cast<unsigned char>(byte)];
    return (kinds & 1) != 0 ? Conversion::Lines : kinds != 0 ? Conversion::ByteForByte : Conversion::Same;
}

void assignWindowsBytes(std::string& windowsText, std::string_view dosText) {
    windowsText.assign(dosText);
    for (char& byte : windowsText) byte = oemToAnsi(byte);
}

namespace {

// Eight bytes at out, each in its Windows form; false for a byte that only
// the conversion of whole lines takes.
bool putWindowsWord(char* out, const char* from) {
    std::uint64_t word;
    std::memcpy(&word, from, sizeof word);
    if (isPlainWord(word)) {
        std::memcpy(out, &word, sizeof word);
        return true;
    }
    unsigned char kinds = 0;
    for (std::size_t i = 0; i < 8; ++i) {
        const auto byte = static_cast<unsigned char>(from[i]);
        kinds |= byteKinds[byte];
        out[i] = static_cast<char>(dosToWindows[byte]);
    }
    return (kinds & 1) == 0;
}

}  // namespace

bool putWindowsBytes(char* out, std::string_view dosText) {
    // Most texts are plain ASCII, looked at and copied a word at a time; the
    // last word overlaps the one before it, so that no byte outside the text
    // is read, and its bytes that were converted already are converted
    // again from the text to the same.
    const char* const from = dosText.data();
    const std::size_t size = dosText.size();
    if (size >= 8) {
        bool converts = true;
        for (std::size_t at = 0; at + 8 < size; at += 8) converts &= putWindowsWord(out + at, from + at);
        return putWindowsWord(out + size - 8, from + size - 8) && converts;
    }
    if (size >= 4) {
        // Two overlapping halves, looked at as one word.
        std::uint32_t head, tail;
        std::memcpy(&head, from, 4);
        std::memcpy(&tail, from + size - 4, 4);
        if (isPlainWord(std::uint64_t{head} << 32 | tail)) {
            std::memcpy(out, &head, 4);
            std::memcpy(out + size - 4, &tail, 4);
            return true;
        }
    }
    unsigned char kinds = 0;
    for (std::size_t i = 0; i < size; ++i) {
        const auto byte = static_cast<unsigned char>(from[i]);
        kinds |= byteKinds[byte];
        out[i] = static_cast<char>(dosToWindows[byte]);
    }
    return (kinds & 1) == 0;
}
