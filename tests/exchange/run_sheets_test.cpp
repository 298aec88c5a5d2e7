// liste --csv and --bestellung: the bill of materials as CSV, and the order
// files per supplier, which agree with the shortfall list to the cent.

#include <gmock/gmock.h>

#include <cstdio>
#include <map>

#include "app/batch_fixture.h"
#include "exchange/csv_form.h"
#include "exchange/run_sheets.h"
#include "exchange/sheet_number.h"

using ::testing::ElementsAre;

namespace {

// One board and a small stock: R1 and R2 share an article, IC1 is in stock in plenty, D1 has an
// article without a supplier, and X1 and U1 have no article.
struct RunSheetsTest : BatchTest {
    void SetUp() override {
        BatchTest::SetUp();
        partList("PLATINE", {boardLine("R1", "10k", "0207/10"), boardLine("R2", "10k", "0207/10"),
                             boardLine("C1", "100n", "C050"), boardLine("IC1", "NE555", "DIL08"),
                             boardLine("D1", "rot", "LED3"), boardLine("X1", "nb", "PAD"), boardLine("U1", "CD4017", "DIL16")});
        // Supplier names go into the records as CP437 bytes, where \x81 is ü and \x94 is ö; the
        // slash in the second name cannot stand in a file name.
        storeArticles(dir, {stockedArticle({.articleNumber = "1001", .package1 = "0207/10", .value1 = "10k",
                                            .supplier1 = "Reichelt", .orderNumber1 = "METALL 10K", .price1 = 0.082f, .quantity = 5}),
                            stockedArticle({.articleNumber = "1008", .package1 = "C050", .value1 = "100n",
                                            .supplier1 = "B\x81rklin/K\x94ln", .orderNumber1 = "53 D 100", .price1 = 0.06f, .quantity = 1}),
                            stockedArticle({.articleNumber = "1021", .package1 = "DIL08", .value1 = "NE555",
                                            .supplier1 = "Reichelt", .orderNumber1 = "NE 555 DIP", .price1 = 0.21f, .quantity = 100}),
                            stockedArticle({.articleNumber = "1020", .package1 = "LED3", .value1 = "rot",
                                            .supplier1 = "", .orderNumber1 = "LED 3MM", .price1 = 0.05f, .quantity = 0})});
    }
};

std::vector<SheetRow> csvRows(const std::string& bytes) {
    std::vector<SheetRow> rows;
    readCsvBytes(bytes, [&](int, const SheetRow& row) { rows.push_back(row); });
    return rows;
}

std::vector<std::string> texts(const SheetRow& row) {
    std::vector<std::string> cells;
    for (const SheetCell& cell : row) cells.push_back(cell.text);
    return cells;
}

TEST_F(RunSheetsTest, OrderFilesAgreeWithTheShortfallList) {
    ASSERT_EQ(run({"liste", "PLATINE", "--faktor", "7", "--bestellung"}), 0) << err;
    EXPECT_THAT(out, ::testing::HasSubstr("Bestellung:     eagle/PLATIN_Reichelt.csv\n"));
    const std::string shortfall = dir.read("eagle/PLATIN_4.TXT");
    // The sums of the shortfall list, supplier by supplier.
    std::map<std::string, std::string> sums;
    std::size_t at = 0;
    // The CR LF in the pattern ties "Summe" to the start of a line. The search resumes at the CR
    // LF that ends the line, so a sum in the very next line is found too.
    while ((at = shortfall.find("\r\nSumme", at)) != std::string::npos) {
        // Starts after the CR LF just matched; from "at" itself the find would return "at" again
        // and the loop would not move on.
        const std::size_t end = shortfall.find("\r\n", at + 2);
        const std::string line = shortfall.substr(at + 2, end - at - 2);
        // The supplier fills 15 cells from offset 14 and loses its padding; the amount runs from
        // offset 72 to the end of the line, leading blanks included.
        sums[line.substr(14, 15).substr(0, line.substr(14, 15).find_last_not_of(' ') + 1)] = line.substr(72);
        at = end;
    }
    // The list writes ü and ö as the single bytes \xFC and \xF6, while the file names hold them in
    // UTF-8, with an underscore for the slash or the blank.
    const std::map<std::string, std::string> files = {{"Reichelt", "eagle/PLATIN_Reichelt.csv"},
                                                      {"B\xFCrklin/K\xF6ln", "eagle/PLATIN_B\xC3\xBCrklin_K\xC3\xB6ln.csv"},
                                                      {"ohne Lieferant", "eagle/PLATIN_ohne_Lieferant.csv"}};
    ASSERT_EQ(sums.size(), files.size()) << shortfall;
    for (const auto& [supplier, file] : files) {
        ASSERT_TRUE(dir.exists(file)) << file;
        const std::vector<SheetRow> rows = csvRows(dir.read(file));
        EXPECT_THAT(texts(rows.at(0)), ElementsAre("Best-Nr.", "Menge", "Artikel Nr.", "Wert", "Einzelpreis"));
        float sum = 0;
        for (std::size_t r = 1; r < rows.size(); ++r) {
            const float missing = *readNumberText(rows[r][1].text);
            const float price = *readNumberText(rows[r][4].text);
            // Added up in single precision and rounded once, at the end: 9 resistors at 0.082 make
            // 0.738, printed as 0.74 in eight cells.
            sum += missing * price;
            // The order number and what is missing stand in the shortfall list's line.
            char line[64];
            // Padded to 15 cells, so an order number that is merely the beginning of a longer one
            // in the list does not match.
            std::snprintf(line, sizeof line, "%-15s", rows[r][0].text.c_str());
            EXPECT_NE(shortfall.find(line), std::string::npos) << line;
        }
        char cents[16];
        std::snprintf(cents, sizeof cents, "%8.2f", static_cast<double>(sum));
        EXPECT_EQ(sums.at(supplier), cents) << supplier;
    }
    // 14 resistors less 5 in stock, 7 timers less 100: none missing.
    EXPECT_THAT(texts(csvRows(dir.read("eagle/PLATIN_Reichelt.csv")).at(1)),
                ElementsAre("METALL 10K", "9", "1001", "10k", "0,082"));
    EXPECT_EQ(csvRows(dir.read("eagle/PLATIN_Reichelt.csv")).size(), 2u);
}

TEST_F(RunSheetsTest, BillOfMaterialsAsCsvWithNumbersAsNumbers) {
    ASSERT_EQ(run({"liste", "PLATINE", "--faktor", "2", "--csv"}), 0) << err;
    const std::string bytes = dir.read("eagle/PLATIN.csv");
    EXPECT_TRUE(bytes.starts_with("\xEF\xBB\xBF\"Menge\";\"Bauteile\";\"Wert\";\"Gehäuse\";\"Artikel Nr.\";"));
    const std::vector<SheetRow> rows = csvRows(bytes);
    // Six rows follow the header, as R1 and R2 share one.
    ASSERT_EQ(rows.size(), 7u);
    // 2 resistors times factor 2 are 4; 4 times 0.082 is 0.328; 5 are in stock, so 0 are missing.
    EXPECT_THAT(texts(rows[1]), ElementsAre("4", "R1 R2", "10k", "0207/10", "1001", "", "Reichelt", "METALL 10K", "0,082",
                                            "0,328", "5", "0"));
    // X1 counts 0 and shows dashes for its package, whereas U1, with no article either, keeps its
    // quantity of 2 and its package.
    EXPECT_THAT(texts(rows[5]), ElementsAre("0", "X1", "nb", "------", "", "", "", "", "", "", "", ""));
    EXPECT_THAT(texts(rows[6]), ElementsAre("2", "U1", "CD4017", "DIL16", "", "", "", "", "", "", "", ""));
    EXPECT_TRUE(bytes.find("\r\n4;\"R1 R2\";") != std::string::npos);
}

TEST_F(RunSheetsTest, ADesignGivenByItsPathGetsItsSheetsBesideIt) {
    // "R:0207/10" has to find the article of package 0207/10, so the part before the colon must
    // not count.
    dir.write("board/netz.csv", "\"Reference\",\"Value\",\"Footprint\"\n\"R1\",\"10k\",\"R:0207/10\"\n"
                                "\"R2\",\"10k\",\"R:0207/10\"\n");
    const std::string design = dir.read("board/netz.csv");
    ASSERT_EQ(run({"liste", "board/netz.csv", "--faktor", "4", "--csv", "--bestellung"}), 0) << err;
    // The design is a CSV of the sheet's name: it stays, the sheet takes another.
    EXPECT_EQ(dir.read("board/netz.csv"), design);
    EXPECT_THAT(out, ::testing::HasSubstr("Stückliste CSV: board/netz_Liste.csv\n"));
    EXPECT_TRUE(dir.read("board/netz_Liste.csv").starts_with("\xEF\xBB\xBF\"Menge\";"));
    EXPECT_THAT(out, ::testing::HasSubstr("Bestellung:     board/netz_Reichelt.csv\n"));
    const std::vector<SheetRow> rows = csvRows(dir.read("board/netz_Reichelt.csv"));
    ASSERT_EQ(rows.size(), 2u);
    // 2 resistors times 4 are 8, less 5 in stock: 3 to order.
    EXPECT_THAT(texts(rows[1]), ElementsAre("METALL 10K", "3", "1001", "10k", "0,082"));
}

TEST(OrderFileName, SupplierNamesMadeSafe) {
    EXPECT_EQ(fileNamePart("Reichelt"), "Reichelt");
    // A slash with blanks around it becomes one underscore, leading dots and slashes go, and a
    // name of which nothing is left becomes "Lieferant"; the CP437 bytes stay.
    EXPECT_EQ(fileNamePart("B\x81rklin / K\x94ln"), "B\x81rklin_K\x94ln");
    EXPECT_EQ(fileNamePart("../etc"), "etc");
    EXPECT_EQ(fileNamePart("***"), "Lieferant");
}

}  // namespace
