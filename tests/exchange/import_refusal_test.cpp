// Every problem of a sheet is reported with its row and column, and with any
// problem nothing is written.

#include <gmock/gmock.h>

#include "exchange/exchange_fixture.h"

using ::testing::HasSubstr;

namespace {

struct BadRow {
    // A case of two rows carries its own CR LF between them; the test adds the header line before
    // and the closing CR LF after.
    const char* rows;      // after the header
    // Starts with the row number because the test puts "bad.csv, " in front; the header counts as
    // row 1, so the first row of a case is "Zeile 2".
    const char* expected;  // in the report
};

// 1e39 in the last case lies beyond the largest single of about 3.4e38. It stands in row 3, behind
// a row with no problem to report, so an import that wrote row by row would be caught.
const BadRow badRows[] = {
    {"1;0815;Widerstand Metallschicht 0,25 W 1%;1", "Zeile 2: Spalte C (Artikelbezeichnung 1): länger als 30 Zeichen"},
    {"1;0815;Widerstand;zwölf", "Zeile 2: Spalte D (Preis 1): keine Zahl: \"zwölf\""},
    {"1;0815;Widerstand;1,2.5", "Zeile 2: Spalte D (Preis 1): keine Zahl"},
    {"1;0815;Preis in €;1", "Zeile 2: Spalte C (Artikelbezeichnung 1): ein Zeichen, das es im DOS-Zeichensatz nicht gibt"},
    {"3;0815;Widerstand;1", "Zeile 2: Spalte A (Satz): Satz 3 gibt es nicht, die Datei hat 2 Sätze"},
    {"0;0815;Widerstand;1", "Zeile 2: Spalte A (Satz): keine Satznummer"},
    {"1,5;0815;Widerstand;1", "Zeile 2: Spalte A (Satz): keine Satznummer"},
    {";4711;Widerstand;1\r\n;4711;Kondensator;2", "Zeile 3: Spalte B (Artikel Nr.): Artikel Nr. \"4711\" doppelt, auch in Zeile 2"},
    {"1;0815;A;1\r\n1;0815;B;1", "Zeile 3: Spalte A (Satz): Satz 1 steht schon in Zeile 2"},
    {";;Widerstand;1", "Zeile 2: Spalte B (Artikel Nr.): ohne Satz und ohne Artikel Nr."},
    {"2;1002;Widerstand;1\r\n1;0815;Widerstand;1e39", "Zeile 3: Spalte D (Preis 1): keine Zahl"},
};

struct ImportRefusal : ExchangeTest, ::testing::WithParamInterface<BadRow> {};

TEST_P(ImportRefusal, NamesRowAndColumnAndWritesNothing) {
    // Two records, so that the 3 in the table is the first record number past the end, and article
    // numbers 0815 and 4711 are not in the file yet.
    const std::string file = storedRecords({sampleArticle("1001", "10k", 0.082f, 850), sampleArticle("1002", "4k7", 0.1f, 5)});
    dir.write("StArti32.txt", file);
    dir.write("bad.csv", std::string("Satz;Artikel Nr.;Artikelbezeichnung 1;Preis 1\r\n") + GetParam().rows + "\r\n");
    EXPECT_EQ(run({"import", "bad.csv"}), 1);
    EXPECT_THAT(err, HasSubstr(std::string("bad.csv, ") + GetParam().expected));
    EXPECT_THAT(err, HasSubstr("es wurde nichts geschrieben"));
    EXPECT_TRUE(articles() == file);
    EXPECT_FALSE(dir.exists("StJourn.txt"));
}

INSTANTIATE_TEST_SUITE_P(Table, ImportRefusal, ::testing::ValuesIn(badRows));

TEST_F(ExchangeTest, RZahlTakesWholeNumbersOfSixteenBits) {
    dir.write("StArti32.txt", storedRecords({sampleArticle("1001", "10k", 0.082f, 850)}));
    // 40000 is past the upper end of 32767; -32768 below is the lowest value taken and must come
    // back unchanged.
    dir.write("r.csv", "Satz;RZahl\r\n1;40000\r\n");
    EXPECT_EQ(run({"import", "r.csv"}), 1);
    EXPECT_THAT(err, HasSubstr("Zeile 2: Spalte B (RZahl): keine ganze Zahl von -32768 bis 32767"));
    dir.write("r.csv", "Satz;RZahl\r\n1;-32768\r\n");
    EXPECT_EQ(run({"import", "r.csv"}), 0) << err;
    EXPECT_EQ(stored(1).rZahl, -32768);
}

TEST_F(ExchangeTest, ASheetWithoutKnownColumnsNoWorkbookOrADirectoryIsRefused) {
    const std::string file = storedRecords({sampleArticle("1001", "10k", 0.082f, 850)});
    dir.write("StArti32.txt", file);
    dir.write("x.csv", "Name;Preis\r\nA;1\r\n");
    EXPECT_EQ(run({"import", "x.csv"}), 1);
    EXPECT_THAT(err, HasSubstr("weder die Spalte \"Satz\" noch \"Artikel Nr.\""));
    // The bytes PK 03 04 open a zip archive, so this file begins like a workbook and fails further
    // on.
    dir.write("x.xlsx", std::string("PK\x03\x04", 4) + "kaputt");
    EXPECT_EQ(run({"import", "x.xlsx"}), 1);
    EXPECT_THAT(err, HasSubstr("keine lesbare Arbeitsmappe"));
    std::filesystem::create_directory(dir.file("ordner.xlsx"));
    EXPECT_EQ(run({"import", "ordner.xlsx"}), 1);
    EXPECT_THAT(err, HasSubstr("ist ein Verzeichnis"));
    // One comparison covers all three refusals, as nothing rewrites the article file between them.
    EXPECT_TRUE(articles() == file);
}

}  // namespace
