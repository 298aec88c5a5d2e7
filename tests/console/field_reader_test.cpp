#include "console/field_reader.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/failures.h"
#include "support/temp_dir.h"

namespace {

using namespace std::string_literals;

std::vector<std::string> textFields(const std::string& text) {
    FieldReader reader = FieldReader::fromText(text);
    std::vector<std::string> fields;
    while (!atEnd(reader)) fields.push_back(readTextField(reader));
    return fields;
}

std::vector<std::string> lines(const std::string& text, LineEnds lineEnds = LineEnds::CrLf) {
    FieldReader reader = FieldReader::fromText(text, lineEnds);
    std::vector<std::string> result;
    while (!atEnd(reader)) result.push_back(readLine(reader));
    return result;
}

using Fields = std::vector<std::string>;

struct TextFieldCase {
    const char* text;
    Fields fields;
};

TEST(ReadTextField, CommaSeparatedRules) {
    const TextFieldCase cases[] = {
        {"  abc  ,", {"abc"}},                              // unquoted: blanks trimmed both sides
        {"\"A,B\",\" x \",2.5\r\n", {"A,B", " x ", "2.5"}},  // commas and blanks inside quotes remain
        {"\"a\r\nb\"", {"a\r\nb"}},                         // so do line ends
        {"\"a\"  ,b", {"a", "b"}},                           // blanks after the quote, then the comma
        {"\"a\"b,c", {"a", "b", "c"}},                       // anything else starts the next field
        {"\"open", {"open"}},                                // the end of the text closes the quote
        {"a\r\nb\rc", {"a", "b", "c"}},                      // CR LF and a lone CR end a field
        {"a\nb,c", {"ab", "c"}},                            // a lone LF outside quotes is dropped
        {"\"a\"\n,\"b\"", {"a", "b"}},
        {"\"a\"\n\"b\"", {"a", "b"}},
        {",,", {"", ""}},
        {"x y", {"x y"}},                                   // blanks inside an unquoted field remain
        {"a\"b\",c", {"a\"b\"", "c"}},                       // a quote inside is just a character
        // Inside quotes two quotes in a row stand for one; a single one closes.
        {"\"3,5\"\" \"\"gold\"\"\",x", {"3,5\" \"gold\"", "x"}},
        {"\"\"\"\"", {"\""}},
        {"\"\",\"\"", {"", ""}},
        {"\"a\"\"\"\r\nb", {"a\"", "b"}},
        {"\"a\"\"", {"a\""}},                              // the end of the text closes the quote
        {"\"a\" \"b\"", {"a", "b"}},                         // a blank between is no doubled quote
    };
    for (const auto& c : cases) EXPECT_EQ(textFields(c.text), c.fields) << "text " << c.text;
}

TEST(ReadNumberField, EndsAtABlankCommaOrCr) {
    FieldReader reader = FieldReader::fromText(" 12.5 , -3\r\n4.7k,1 000,,x\n7");
    EXPECT_EQ(readNumberField(reader), 12.5f);
    EXPECT_EQ(readNumberField(reader), -3.0f);
    EXPECT_EQ(readNumberField(reader), 4.7f);
    EXPECT_EQ(readNumberField(reader), 1.0f);  // the blank ends the field
    EXPECT_EQ(readNumberField(reader), 0.0f);  // "000"
    EXPECT_EQ(readNumberField(reader), 0.0f);  // empty
    EXPECT_EQ(readNumberField(reader), 0.0f);  // "x7", the LF dropped
    EXPECT_TRUE(atEnd(reader));
}

TEST(ReadLine, LinesEndAtCrOnly) {
    EXPECT_EQ(lines("a\r\nb\rc"), (Fields{"a", "b", "c"}));
    EXPECT_EQ(lines("a\r\n\r\n"), (Fields{"a", ""}));
    EXPECT_EQ(lines(" \"q\", x  \r\n"), (Fields{" \"q\", x  "}));  // nothing trimmed
    EXPECT_EQ(lines("one\ntwo\nthree\n"), (Fields{"one\ntwo\nthree\n"}));
    EXPECT_EQ(lines("one\ntwo\r\nthree"), (Fields{"one\ntwo", "three"}));
}

TEST(ReadLine, PartListModeAlsoEndsLinesAtALoneLf) {
    EXPECT_EQ(lines("one\ntwo\nthree\n", LineEnds::CrLfOrLf), (Fields{"one", "two", "three"}));
    EXPECT_EQ(lines("a\r\nb\rc\n\nd", LineEnds::CrLfOrLf), (Fields{"a", "b", "c", "", "d"}));
    EXPECT_EQ(lines("a\n\r\nb", LineEnds::CrLfOrLf), (Fields{"a", "", "b"}));
}

TEST(FieldReader, TextEndsAtCtrlZAndDropsCode0) {
    EXPECT_EQ(lines("ab\0c\r\nd\x1a" "e\r\nf"s), (Fields{"abc", "d"}));
    EXPECT_EQ(textFields("\"x\0y\",\0z"s), (Fields{"xy", "z"}));
    EXPECT_TRUE(atEnd(FieldReader::fromText("\x1a" "abc")));
    EXPECT_TRUE(atEnd(FieldReader::fromText("\0\0"s)));
}

// Lines end the text at their first Ctrl-Z, quotes or not; comma-separated
// fields only outside quotes, where a text of a record may hold one.
TEST(FieldReader, CtrlZInsideQuotesIsACharacterOfTheText) {
    EXPECT_EQ(lines("\"a\x1a" "b\"\r\nc"), (Fields{"\"a"}));
    EXPECT_EQ(lines("a\nb\x1a" "c", LineEnds::CrLfOrLf), (Fields{"a", "b"}));
    const TextFieldCase cases[] = {
        {"\"a\x1a" "b\",\"c\"\r\n", {"a\x1a" "b", "c"}},
        {"\"\x1a\"\x1a,\"lost\"", {"\x1a"}},  // right after the closing quote it ends the text
        {"\"a\",  \x1a\"lost\"", {"a", ""}},   // so it does after blanks, as the end would
        {"ab\x1a" "c,\"lost\"", {"ab"}},
        {"\"a\"\r\n\x1a\"lost\"\r\n", {"a"}},  // the DOS end of file after the last line
        {"\"x\x1a\"\"y\"", {"x\x1a\"y"}},
    };
    for (const auto& c : cases) EXPECT_EQ(textFields(c.text), c.fields) << "text " << c.text;

    FieldReader numbers = FieldReader::fromText("12\x1a" "3,4");
    EXPECT_EQ(readNumberField(numbers), 12.0f);
    EXPECT_TRUE(atEnd(numbers));
    FieldReader mixed = FieldReader::fromText("\"a\x1a\",7\r\n\"b\"\r\n");
    EXPECT_EQ(readTextField(mixed), "a\x1a");
    EXPECT_EQ(readNumberField(mixed), 7.0f);
    EXPECT_EQ(readLine(mixed), "\"b\"");
    EXPECT_TRUE(atEnd(mixed));
}

TEST(FieldReader, ReadingPastTheEndFails) {
    FieldReader reader = FieldReader::fromText("\"last\"\r\n", LineEnds::CrLf, "/data/x.txt");
    EXPECT_EQ(readTextField(reader), "last");
    ASSERT_TRUE(atEnd(reader));
    for (auto read : {+[](FieldReader& r) { readTextField(r); }, +[](FieldReader& r) { readNumberField(r); },
                      +[](FieldReader& r) { readLine(r); }}) {
        try {
            read(reader);
            FAIL() << "read past the end";
        } catch (const FileFailure& failure) {
            EXPECT_STREQ(failure.what(), "Eingabe nach Dateiende");
            EXPECT_EQ(failure.path, "/data/x.txt");
        }
    }
}

TEST(FieldReader, AnOpenFileIsReadWholeAndMissingOnesNamedAsDos) {
    TempDir dir;
    dir.write("in.txt", "line 1\r\nline 2");
    FieldReader reader(dir.file("in.txt"));
    std::filesystem::remove(dir.file("in.txt"));  // the text is already in memory
    EXPECT_EQ(readLine(reader), "line 1");
    EXPECT_EQ(readLine(reader), "line 2");
    EXPECT_TRUE(atEnd(reader));

    struct MissingCase {
        std::filesystem::path path;
        const char* reason;
    };
    const MissingCase cases[] = {{dir.file("none.txt"), "Datei nicht gefunden"},
                                 {dir.file("nodir") / "none.txt", "Pfad nicht gefunden"}};
    for (const auto& c : cases) {
        try {
            FieldReader missing(c.path);
            FAIL() << "opened " << c.path;
        } catch (const FileFailure& failure) {
            EXPECT_STREQ(failure.what(), c.reason);
            EXPECT_EQ(failure.path, c.path.string());
        }
    }
}

TEST(FieldReader, EagleExportsReadLineByLineInPartListMode) {
    const std::filesystem::path exports = std::filesystem::path(STUECKLISTE_FIXTURES) / "eagle-partlists";
    const auto lfOnly = exports / "diypinball_5.10.0_sch_224parts.txt";
    const auto crLf = exports / "esc-eagle_6.3.0_sch_crlf.txt";
    if (!std::filesystem::exists(lfOnly) || !std::filesystem::exists(crLf))
        GTEST_SKIP() << "EAGLE part-list fixtures not found under " << exports;
    auto count = [](const std::filesystem::path& path, LineEnds lineEnds) {
        FieldReader reader(path, lineEnds);
        std::size_t lineCount = 0;
        for (; !atEnd(reader); ++lineCount) readLine(reader);
        return lineCount;
    };
    EXPECT_EQ(count(lfOnly, LineEnds::CrLf), 1u);
    EXPECT_EQ(count(lfOnly, LineEnds::CrLfOrLf), 232u);
    EXPECT_EQ(count(crLf, LineEnds::CrLf), 68u);
    EXPECT_EQ(count(crLf, LineEnds::CrLfOrLf), 68u);
}

}  // namespace
