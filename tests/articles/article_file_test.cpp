/*
 * Pins down the article file byte by byte: where each field lies in a record of 258 bytes, how
 * texts are padded or cut, and how numbers are stored. The later tests open real files in a
 * temporary directory, read and write records by number counted from 1, and compare the raw bytes
 * afterwards. Record r begins at (r - 1) * 258, and a write may replace an existing record or add
 * the one right after the last. Failures to open, to append and to accept a record number are
 * checked by the exception they raise and, for the append, by the state of the file left behind.
 */
#include "articles/article_file.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/codepage.h"
#include "platform/failures.h"
#include "support/full_disk.h"
#include "support/temp_dir.h"

namespace {

// An offset past the end throws, while a width that reaches past the end gives a shorter string,
// which then fails the comparison.
std::string bytesAt(std::string_view bytes, std::size_t offset, std::size_t width) {
    return std::string(bytes.substr(offset, width));
}

std::string asString(const ArticleBytes& bytes) { return std::string(bytes.data(), bytes.size()); }

// Mixes texts shorter than their field, texts that are too long, characters outside ASCII,
// negative numbers and a price with no exact float value, so that padding, cutting and number
// storage all show in the encoded bytes.
ArticleRecord sampleArticle() {
    ArticleRecord record = blankArticle();
    record.articleNumber = "1001";
    record.package1 = "0204/5";
    record.package2 = "0207/10";
    record.value1 = "10k";
    record.value2 = "10K";
    record.description1 = "Widerstand 10 kΩ Metallschicht 0,6W"_dos;  // 35 characters
    record.description2 = "Toleranz ±1%"_dos;
    record.tag = "ST29";
    record.assemblyPrice = 1.5f;
    record.supplier1 = "Reichelt";
    record.orderNumber1 = "METALL 10,0K";
    record.price1 = 0.082f;
    record.supplier2 = "Bürklin"_dos;
    record.orderNumber2 = "12345678901234567";  // 17 characters
    record.price2 = -2.0f;
    record.supplier3 = "Conrad";
    record.orderNumber3 = "405130";
    record.price3 = 100.0f;
    record.quantity = -3.0f;
    record.location = "A1";
    record.rZahl = -2;
    record.changeDate = "07.03.04";
    return record;
}

// The offsets leave no gap: a text of 15 bytes at 152 ends at 167, where a 4-byte price begins,
// and the date at 250 ends at 258. Moving one field would shift the rest and make existing files
// unreadable.
TEST(ArticleRecordLayout, EveryFieldAtItsOffset) {
    const std::string bytes = asString(encodeArticle(sampleArticle()));
    ASSERT_EQ(bytes.size(), 258u);
    struct TextCase {
        std::size_t offset;
        std::string stored;
    };
    // Texts are padded with blanks on the right or cut on the right. "1001" gets nine blanks to
    // fill 13 bytes, and the order number of 17 characters loses its last two.
    const TextCase texts[] = {
        {0, "1001         "},
        {13, "0204/5        "},
        {27, "0207/10       "},
        {41, "10k           "},
        {55, "10K           "},
        {69, std::string("Widerstand 10 kΩ Metallschicht"_dos)},  // cut to 30
        {99, std::string("Toleranz ±1%                  "_dos)},
        {129, "ST29"},
        {137, "Reichelt       "},
        {152, "METALL 10,0K   "},
        {171, std::string("Bürklin        "_dos)},
        {186, "123456789012345"},
        {205, "Conrad         "},
        {220, "405130         "},
        {243, "A1   "},
        {250, "07.03.04"},
    };
    for (const auto& text : texts)
        EXPECT_EQ(bytesAt(bytes, text.offset, text.stored.size()), text.stored) << "offset " << text.offset;

    struct NumberCase {
        std::size_t offset;
        std::string littleEndian;
    };
    // The lengths are given because a string built from a plain literal would stop at the first
    // zero byte. 1.5 is 0x3FC00000 as a float, so its low byte comes first: 00 00 C0 3F. The last
    // entry is -2 as a 16-bit number, 0xFFFE, stored as FE FF.
    const NumberCase numbers[] = {
        {133, std::string("\x00\x00\xC0\x3F", 4)},  // 1.5
        {167, std::string("\x9E\xEF\xA7\x3D", 4)},  // 0.082
        {201, std::string("\x00\x00\x00\xC0", 4)},  // -2
        {235, std::string("\x00\x00\xC8\x42", 4)},  // 100
        {239, std::string("\x00\x00\x40\xC0", 4)},  // -3
        {248, std::string("\xFE\xFF", 2)},          // int16 -2
    };
    for (const auto& number : numbers)
        EXPECT_EQ(bytesAt(bytes, number.offset, number.littleEndian.size()), number.littleEndian)
            << "offset " << number.offset;
}

// Decoding does not trim, so the texts come back with their padding and encoding them again gives
// the same bytes. What the first encoding cut off is gone for good. The price compares equal to
// 0.082f because the float is stored bit for bit.
TEST(ArticleRecordLayout, DecodeKeepsFullWidthTexts) {
    const ArticleRecord decoded = decodeArticle(encodeArticle(sampleArticle()));
    EXPECT_EQ(decoded.articleNumber, "1001         ");
    EXPECT_EQ(decoded.description1, std::string("Widerstand 10 kΩ Metallschicht"_dos));
    EXPECT_EQ(decoded.orderNumber2, "123456789012345");
    EXPECT_EQ(decoded.location, "A1   ");
    EXPECT_EQ(decoded.tag, "ST29");
    EXPECT_EQ(decoded.price1, 0.082f);
    EXPECT_EQ(decoded.quantity, -3.0f);
    EXPECT_EQ(decoded.rZahl, -2);
    EXPECT_EQ(asString(encodeArticle(decoded)), asString(encodeArticle(sampleArticle())));
}

TEST(ArticleRecordLayout, BlankArticleIsBlankTextsAndZeroNumbers) {
    const ArticleRecord blank = blankArticle();
    EXPECT_EQ(blank.articleNumber, std::string(13, ' '));
    EXPECT_EQ(blank.description2, std::string(30, ' '));
    EXPECT_EQ(blank.tag, "    ");
    EXPECT_EQ(blank.changeDate, std::string(8, ' '));
    // Starts from 258 blanks and puts zero bytes over the five floats and the 16-bit number. Each
    // replace swaps as many bytes as it inserts, so the length stays 258.
    std::string expected(258, ' ');
    for (std::size_t offset : {133, 167, 201, 235, 239}) expected.replace(offset, 4, 4, '\0');
    expected.replace(248, 2, 2, '\0');
    EXPECT_EQ(asString(encodeArticle(blank)), expected);
}

struct ArticleFileTest : ::testing::Test {
    TempDir dir;
    std::string stored() const { return dir.read("StArti32.txt"); }
};

// Opening creates the file, and on an empty file record 1 is the one that can be appended. The
// buffer has a blank tag, yet the stored record carries ST29, because writing a record sets the
// tag.
TEST_F(ArticleFileTest, MissingFileIsCreatedEmptyAndFirstArticleIsRecordOne) {
    ArticleFile file = openArticleFile(dir.path);
    EXPECT_TRUE(dir.exists("StArti32.txt"));
    EXPECT_EQ(articleCount(file), 0);
    EXPECT_EQ(stored(), "");

    ArticleRecord buffer = blankArticle();  // tag blank: the write supplies it
    buffer.articleNumber = "1";
    writeArticle(file, 1, buffer);
    EXPECT_EQ(articleCount(file), 1);
    closeArticleFile(file);

    const std::string bytes = stored();
    ASSERT_EQ(bytes.size(), 258u);
    EXPECT_EQ(bytes.substr(0, 13), "1            ");
    EXPECT_EQ(bytes.substr(129, 4), "ST29");
}

TEST_F(ArticleFileTest, PartialTailIsNotCountedAndAppendOverwritesIt) {
    std::string content;
    for (int r = 1; r <= 5; ++r) {
        ArticleRecord record = blankArticle();
        record.articleNumber = std::to_string(r);
        content += asString(encodeArticle(record));
    }
    // Five records make 1290 bytes and the tail brings the file to 1390, which still counts as
    // five records.
    content += std::string(100, 'x');
    dir.write("StArti32.txt", content);

    ArticleFile file = openArticleFile(dir.path);
    EXPECT_EQ(articleCount(file), 5);
    ArticleRecord buffer = blankArticle();
    readArticle(file, 5, buffer);
    EXPECT_EQ(buffer.articleNumber, "5            ");
    buffer.articleNumber = "6";
    // Record 6 begins at 1290, where the tail was, and its 258 bytes cover the 100 of the tail
    // completely. The file ends at 1548, which is 6 * 258.
    writeArticle(file, 6, buffer);
    closeArticleFile(file);

    const std::string bytes = stored();
    ASSERT_EQ(bytes.size(), 1548u);
    // The records before the new one must keep their bytes, including their blank tags: only the
    // record that is written gets ST29.
    EXPECT_EQ(bytes.substr(0, 1290), content.substr(0, 1290));
    EXPECT_EQ(bytes.substr(1290, 13), "6            ");
    EXPECT_EQ(bytes.substr(1290 + 129, 4), "ST29");
}

// Part of a record at the end would make every later booking refuse the
// file; a failed append leaves the whole records it had (its old partial
// tail went with the failed record, which was written over it).
TEST_F(ArticleFileTest, AFailedAppendCutsTheFileBackToItsLastWholeRecord) {
    // The results leave the small disk as strings and are compared outside. Fifteen records of 258
    // bytes end at 3870, and the 16th would end at 4128, just past a page of 4096.
    const std::vector<std::string> seen = onSmallDisk(dir.file("disk"), 64 * 1024, [](const FullDisk& disk) {
        std::string content;
        for (int r = 1; r <= 15; ++r) content += asString(encodeArticle(blankArticle()));
        // The 16th record begins at 3870 and crosses into a page the disk no longer has.
        std::ofstream(disk.directory / "StArti32.txt", std::ios::binary) << content << std::string(100, 'x');
        // The stream above was a temporary, closed at the end of its statement, so the file is
        // complete on the disk before the remaining space is used up. Filling the disk earlier
        // would leave no room for the file itself.
        disk.fill(0);
        ArticleFile file = openArticleFile(disk.directory);
        std::string failure = "no failure";
        try {
            writeArticle(file, 16, blankArticle());
        } catch (const FileFailure& f) {
            failure = f.what();
        }
        return std::vector<std::string>{failure, disk.reasonWhenFull(), std::to_string(articleCount(file)),
                                        std::to_string(std::filesystem::file_size(disk.directory / "StArti32.txt"))};
    });
    // Stops the test before the indexing below if the list has another length.
    ASSERT_EQ(seen.size(), 4u) << seen.front();
    EXPECT_EQ(seen[0], seen[1]);
    EXPECT_EQ(seen[2], "15");
    EXPECT_EQ(seen[3], "3870");
}

TEST_F(ArticleFileTest, RewriteAtOldNumberChangesOnlyThatRecord) {
    {
        // The file goes out of scope before its bytes are read, and is opened again below to show
        // that the count comes from what is stored.
        ArticleFile file = openArticleFile(dir.path);
        ArticleRecord buffer = blankArticle();
        for (int r = 1; r <= 3; ++r) {
            buffer.articleNumber = std::to_string(r);
            writeArticle(file, r, buffer);
        }
    }
    const std::string before = stored();
    ArticleFile file = openArticleFile(dir.path);
    ASSERT_EQ(articleCount(file), 3);
    ArticleRecord buffer;
    readArticle(file, 2, buffer);
    buffer.quantity = 42;
    writeArticle(file, 2, buffer);
    EXPECT_EQ(articleCount(file), 3);
    readArticle(file, 2, buffer);
    EXPECT_EQ(buffer.quantity, 42);
    closeArticleFile(file);

    const std::string after = stored();
    ASSERT_EQ(after.size(), before.size());
    // Record 2 covers bytes 258 to 515, so everything before 258 and from 516 on must be as it
    // was.
    EXPECT_EQ(after.substr(0, 258), before.substr(0, 258));
    EXPECT_EQ(after.substr(516), before.substr(516));
    // The quantity lies at offset 239 of the record, and 42 as a float is 0x42280000, stored as 00
    // 00 28 42.
    EXPECT_EQ(after.substr(258 + 239, 4), std::string("\x00\x00\x28\x42", 4));
}

// The second expectation matters as much as the count: creating a new StArti32.txt beside the old
// file would make the stock look empty.
TEST_F(ArticleFileTest, ExistingFileIsFoundWithoutRegardToCase) {
    ArticleRecord record = blankArticle();
    record.articleNumber = "77";
    dir.write("STARTI32.TXT", asString(encodeArticle(record)));
    ArticleFile file = openArticleFile(dir.path);
    EXPECT_EQ(articleCount(file), 1);
    EXPECT_FALSE(dir.exists("StArti32.txt"));
}

// Reading neither checks nor repairs the tag; it hands over what is stored, be it a foreign tag or
// blanks.
TEST_F(ArticleFileTest, RecordsWithoutTagAreReadAsStored) {
    ArticleRecord record = blankArticle();
    record.tag = "XXXX";
    dir.write("StArti32.txt", asString(encodeArticle(record)) + asString(encodeArticle(blankArticle())));
    ArticleFile file = openArticleFile(dir.path);
    ArticleRecord buffer;
    readArticle(file, 1, buffer);
    EXPECT_EQ(buffer.tag, "XXXX");
    readArticle(file, 2, buffer);
    EXPECT_EQ(buffer.tag, "    ");
}

TEST_F(ArticleFileTest, ReadRangeGivesTheRecordsAsStored) {
    std::string content;
    for (int r = 1; r <= 4; ++r) {
        ArticleRecord record = blankArticle();
        record.articleNumber = std::to_string(r);
        record.price1 = static_cast<float>(r) / 4;
        content += asString(encodeArticle(record));
    }
    // The four bytes of "tail" are less than a record, so the file still counts four.
    dir.write("StArti32.txt", content + "tail");
    ArticleFile file = openArticleFile(dir.path);
    // The caller provides the space: records 2 to 4 are three records, both ends included.
    std::string range(3 * articleRecordSize, '\0');
    readArticleRange(file, 2, 4, range.data());
    EXPECT_EQ(range, content.substr(articleRecordSize));
    ArticleRecord buffer;
    readArticle(file, 3, buffer);
    // The range starts with record 2, so record 3 is one record size into it.
    EXPECT_EQ(range.substr(articleRecordSize, articleRecordSize), asString(encodeArticle(buffer)));
    // Record 5 does not exist. A range that is only partly inside the file is refused as a whole.
    EXPECT_THROW(readArticleRange(file, 4, 5, range.data()), std::out_of_range);
}

// With no records there is nothing to read, and only record 1 could be written. Record 2 would
// leave a gap before it, and numbers start at 1.
TEST_F(ArticleFileTest, RecordNumbersOutsideTheFileAreRefused) {
    ArticleFile file = openArticleFile(dir.path);
    ArticleRecord buffer = blankArticle();
    EXPECT_THROW(readArticle(file, 1, buffer), std::out_of_range);
    EXPECT_THROW(writeArticle(file, 2, buffer), std::out_of_range);
    EXPECT_THROW(writeArticle(file, 0, buffer), std::out_of_range);
}

// A missing directory is not created, unlike a missing file, and the failure carries the full path
// of the file that was wanted. A directory under the name of the file gives a different reason.
TEST_F(ArticleFileTest, FileThatCannotBeOpenedIsAFileFailure) {
    try {
        openArticleFile(dir.path / "gone");
        FAIL() << "no failure for a missing directory";
    } catch (const FileFailure& failure) {
        EXPECT_STREQ(failure.what(), "Pfad nicht gefunden");
        EXPECT_EQ(failure.path, (dir.path / "gone" / "StArti32.txt").string());
    }
    std::filesystem::create_directory(dir.file("StArti32.txt"));
    try {
        openArticleFile(dir.path);
        FAIL() << "no failure for a directory in place of the file";
    } catch (const FileFailure& failure) {
        EXPECT_STREQ(failure.what(), "Zugriff verweigert");
    }
}

// The move takes the descriptor and leaves -1 behind. If both objects kept it, the second close
// could hit another file that had been given the same number in the meantime. Closing sets -1 as
// well.
TEST_F(ArticleFileTest, MovedFileIsClosedOnce) {
    ArticleFile first = openArticleFile(dir.path);
    const int fd = first.fd;
    ArticleFile second = std::move(first);
    EXPECT_EQ(first.fd, -1);
    EXPECT_EQ(second.fd, fd);
    closeArticleFile(second);
    EXPECT_EQ(second.fd, -1);
}

TEST_F(ArticleFileTest, DamagedRecordEndsTheProgramNamingFileAndRecord) {
    ArticleFile file = openArticleFile(dir.path);
    try {
        // The file is empty here: the function does not look the record up but only puts the file
        // name and the given number into the message.
        endOnDamagedArticle(file, 7);
        FAIL() << "no end for a damaged record";
    } catch (const ProgramEnd& end) {
        EXPECT_THAT(end.what(), ::testing::StartsWith("StArti32.txt: Datensatz 7 ist besch"));
    }
}

}  // namespace
