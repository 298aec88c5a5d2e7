/*
 * Checks how a list of texts and numbers becomes one comma-separated line, and that FieldReader
 * gets the same values back from it. Fields carry no type mark, so they must be read in the order
 * and with the types they were written.
 */
#include "console/field_line.h"

#include <gtest/gtest.h>

#include "console/field_reader.h"
#include "support/temp_dir.h"

namespace {

// The 17 bytes are 5 + 1 + 5 + 1 + 3 and CR LF. A large number is rounded to seven digits, and an
// empty text still gets its quotes.
TEST(FieldLine, TextsQuotedNumbersBareSingleCommas) {
    EXPECT_EQ(formatFieldLine({"A,B", " x ", 2.5f}), "\"A,B\",\" x \",2.5\r\n");
    EXPECT_EQ(formatFieldLine({"A,B", " x ", 2.5f}).size(), 17u);
    EXPECT_EQ(formatFieldLine({-5, 0.5f, 12345678.0f, ""}), "-5,.5,1.234568E+07,\"\"\r\n");
    EXPECT_EQ(formatFieldLine({}), "\r\n");
}

// A quote inside a text is doubled and read back as one, so the fields after
// it stay in step; texts without a quote keep their bytes.
TEST(FieldLine, QuotesInsideATextAreDoubledAndReadBackAsOne) {
    struct Case {
        const char* text;
        const char* written;
    };
    const Case cases[] = {
        {"Stecker 3,5\"", "\"Stecker 3,5\"\"\""},
        {"\"gold\"", "\"\"\"gold\"\"\""},
        {"\"", "\"\"\"\""},
        {"a\"\"b", "\"a\"\"\"\"b\""},
        {"ohne Anf\x81hrung", "\"ohne Anf\x81hrung\""},
    };
    for (const auto& c : cases) {
        // The number and the text after it would come out wrong if a quote ended the field too
        // early.
        const std::string line = formatFieldLine({c.text, 1.5f, "danach"});
        EXPECT_EQ(line, std::string(c.written) + ",1.5,\"danach\"\r\n") << c.text;
        FieldReader reader = FieldReader::fromText(line);
        EXPECT_EQ(readTextField(reader), c.text);
        EXPECT_EQ(readNumberField(reader), 1.5f);
        EXPECT_EQ(readTextField(reader), "danach");
        EXPECT_TRUE(atEnd(reader));
    }
}

TEST(FieldLine, WrittenFileReadsBackFieldByField) {
    TempDir dir;
    {
        TextFileWriter file(dir.file("f.txt"));
        writeFieldLine(file, {"A,B", " x ", 2.5f});
        writeFieldLine(file, {"second", -3});
        // Closed before the file is read back, so that everything has been written.
        file.close();
    }
    EXPECT_EQ(dir.read("f.txt"), "\"A,B\",\" x \",2.5\r\n\"second\",-3\r\n");
    FieldReader reader(dir.file("f.txt"));
    EXPECT_EQ(readTextField(reader), "A,B");
    EXPECT_EQ(readTextField(reader), " x ");
    EXPECT_EQ(readNumberField(reader), 2.5f);
    // Reading the last number also takes the line end, and the next read starts in the second
    // line.
    EXPECT_FALSE(atEnd(reader));
    EXPECT_EQ(readTextField(reader), "second");
    EXPECT_EQ(readNumberField(reader), -3.0f);
    EXPECT_TRUE(atEnd(reader));
}

}  // namespace
