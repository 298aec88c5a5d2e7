// Numbers and texts of a cell: the shortest decimal of a single, what a cell
// text reads back as, and texts between CP437 and UTF-8.

#include <gmock/gmock.h>

#include <cmath>
#include <fcntl.h>
#include <poll.h>

#include <thread>

#include "exchange/exchange_fixture.h"
#include "exchange/sheet_number.h"
#include "exchange/sheet_text.h"
#include "exchange/workbook_reader.h"

namespace {

TEST(SheetNumber, ShortestDecimalThatReadsBack) {
    // 1.4e-45 is the smallest single above zero, and "1e-45" is already enough to read back as it;
    // negative zero has to keep its sign.
    const std::pair<float, const char*> cases[] = {
        {0.082f, "0,082"}, {-3.0f, "-3"}, {0.0f, "0"}, {-0.0f, "-0"}, {1234.5f, "1234,5"}, {16777216.0f, "16777216"},
        {1e30f, "1e+30"}, {1.4e-45f, "1e-45"}, {INFINITY, "inf"}, {-INFINITY, "-inf"}, {NAN, "NaN"}};
    for (const auto& [value, text] : cases) {
        EXPECT_EQ(numberText(value, ','), text);
        const std::optional<float> back = readNumberText(text);
        ASSERT_TRUE(back) << text;
        // Compares bits, because == would let 0 pass for -0; for NaN it is enough that its text
        // reads back at all.
        EXPECT_TRUE(std::bit_cast<std::uint32_t>(*back) == std::bit_cast<std::uint32_t>(value) || std::isnan(value)) << text;
    }
    // 0.082f widened to a double is about 0.0820000023; the cell number must be the double nearest
    // to the short decimal instead.
    EXPECT_EQ(cellNumber(0.082f), 0.082);
}

TEST(SheetNumber, CellTextsThatAreAndAreNotNumbers) {
    // A comma or a point may be the decimal mark, but not both in one text; 1e39 is too large for
    // a single, and hexadecimal is refused although strtof would read it.
    const std::pair<const char*, std::optional<float>> cases[] = {
        {"0.5", 0.5f},     {" 0,5 ", 0.5f},   {"+2", 2.0f},     {"1E3", 1000.0f}, {"Infinity", INFINITY},
        {"nan", NAN},      {"", std::nullopt}, {"1,2.5", std::nullopt}, {"1.000,5", std::nullopt},
        {"12 Stück", std::nullopt}, {"1e39", std::nullopt}, {"0x1p3", std::nullopt}, {"--1", std::nullopt}};
    for (const auto& [text, expected] : cases) {
        const std::optional<float> value = readNumberText(text);
        ASSERT_EQ(value.has_value(), expected.has_value()) << text;
        if (value) {
            EXPECT_TRUE(*value == *expected || (std::isnan(*value) && std::isnan(*expected))) << text;
        }
    }
}

TEST(SheetText, EveryByteHasACharacterOfItsOwn) {
    std::string all;
    // The blank appears just as padding at the end, which cellText drops, so storedText must give
    // back the 255 other bytes, control bytes and the null among them.
    for (int byte = 0; byte < 256; ++byte)
        if (byte != ' ') all += static_cast<char>(byte);
    const std::string cell = cellText(all + "   ");
    EXPECT_TRUE(isUtf8(cell));
    EXPECT_EQ(storedText(cell), all);
    EXPECT_TRUE(isCellTextOf(cell, all + "  "));
    EXPECT_FALSE(isCellTextOf(cell + "x", all));
    // The literals are split because \xE1 and \xE6 would otherwise take the following "e" and "F"
    // as further hex digits; sizeof - 1 keeps the null inside and drops the one at the end.
    constexpr char padded[] = "  Gr\x94\xE1" "e \xE6" "F\0  ";
    EXPECT_EQ(cellText(std::string_view(padded, sizeof padded - 1)), "  Größe µF␀");
    EXPECT_EQ(storedText("€"), std::nullopt);
    EXPECT_EQ(storedText("\xC3"), std::nullopt);  // cut UTF-8
    EXPECT_EQ(windows1252ToUtf8("Gr\xF6\xDF" "e \x80"), "Größe €");
}

TEST_F(ExchangeTest, WorkbookHoldsTextsAsTextsAndNumbersAsNumbers) {
    ArticleRecord record = sampleArticle("0815", "4,7\xE6", 0.082f, 12);
    // NaN has no number form in a workbook cell, so it is expected below as a text.
    record.price2 = NAN;
    dir.write("StArti32.txt", storedRecords({record}));
    ASSERT_EQ(run({"export"}), 0) << err;
    std::vector<SheetRow> rows;
    readWorkbookRows(dir.file("StArti32.xlsx"), [&](int, const SheetRow& row) { rows.push_back(row); });
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0][6].text, "Artikelbezeichnung 1");
    const SheetRow& row = rows[1];
    EXPECT_TRUE(row[0].number);
    EXPECT_EQ(row[0].text, "1");
    EXPECT_FALSE(row[1].number);
    EXPECT_EQ(row[1].text, "0815");
    EXPECT_EQ(row[4].text, "4,7µ");
    EXPECT_TRUE(row[12].number);
    EXPECT_EQ(row[12].text, "0.082");
    EXPECT_FALSE(row[15].number);
    EXPECT_EQ(row[15].text, "NaN");
}

TEST_F(ExchangeTest, ImportWaitsForTheLockOfAnotherProgramAndThenGivesUp) {
    const std::string file = storedRecords({sampleArticle("1001", "10k", 0.082f, 850)});
    dir.write("StArti32.txt", file);
    dir.write("neu.csv", "Satz;Bestand\r\n1;900\r\n");
    // F_OFD_SETLK ties the lock to this open file description, not to the process. An ordinary
    // fcntl lock would not stand in the way of the import, which runs in the same process.
    const int other = ::open(dir.file("StArti32.txt").c_str(), O_RDWR);
    struct flock lock {};
    // A shared lock over the whole file, as l_start and l_len are 0: it shuts out the import and
    // lets the export read.
    lock.l_type = F_RDLCK;
    lock.l_whence = SEEK_SET;
    ASSERT_EQ(::fcntl(other, F_OFD_SETLK, &lock), 0);
    EXPECT_EQ(run({"import", "neu.csv"}), 1);
    EXPECT_THAT(err, ::testing::HasSubstr("wird gerade von einem anderen Programm benutzt"));
    // An export reads beside another reader.
    EXPECT_EQ(run({"export", "a.csv"}), 0) << err;
    ::close(other);
    EXPECT_TRUE(articles() == file);
    EXPECT_EQ(run({"import", "neu.csv"}), 0) << err;
    EXPECT_EQ(stored(1).quantity, 900);
}

TEST_F(ExchangeTest, ImportWaitingWhileAnotherReplacesTheFileWorksOnTheNewFile) {
    dir.write("StArti32.txt", storedRecords({sampleArticle("1001", "10k", 0.082f, 850)}));
    dir.write("neu.csv", "Satz;Bestand\r\n1;900\r\n");
    // Another import holds the file and is about to put a new one in its place.
    const int other = ::open(dir.file("StArti32.txt").c_str(), O_RDWR);
    struct flock lock {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    ASSERT_EQ(::fcntl(other, F_OFD_SETLK, &lock), 0);
    // The import runs in a thread of its own while this one holds the lock; err is left to that
    // thread until join().
    std::thread waiting([&] { EXPECT_EQ(run({"import", "neu.csv"}), 0) << err; });
    ::poll(nullptr, 0, 300);
    dir.write("replacement", storedRecords({sampleArticle("1001", "22k", 0.5f, 850)}));
    // The rename gives the name to a new file, while a lock waited for on the old file is granted
    // on the old file. The import must notice this, or its change is lost with the file replaced.
    std::filesystem::rename(dir.file("replacement"), dir.file("StArti32.txt"));
    ::close(other);
    waiting.join();
    // The change went into the file that is there now, not into the one replaced.
    EXPECT_EQ(stored(1).value1, "22k           ");
    EXPECT_EQ(stored(1).price1, 0.5f);
    EXPECT_EQ(stored(1).quantity, 900);
}

}  // namespace
