// Export then import, with nothing edited in between, leaves the article file
// byte for byte as it was, in both forms; an edit comes back, and only it.

#include <gmock/gmock.h>

#include "exchange/exchange_fixture.h"

using ::testing::HasSubstr;

namespace {

// The parameter is the name of the sheet, passed to export and import alike, so each TEST_P runs
// once as workbook and once as CSV.
struct RoundTrip : ExchangeTest, ::testing::WithParamInterface<const char*> {};

TEST_P(RoundTrip, RandomRecordsComeBackByteForByte) {
    // The fixed seed gives the same records on every run, so a failure can be repeated.
    std::mt19937 random(20261221);
    // A partial record at the end stays where it is, too.
    const std::string file = randomArticleFile(random, 400) + std::string(100, 'x');
    dir.write("StArti32.txt", file);
    const std::string sheet = GetParam();
    ASSERT_EQ(run({"export", sheet}), 0) << err;
    ASSERT_EQ(run({"import", sheet}), 0) << err;
    EXPECT_THAT(out, HasSubstr("Keine Änderungen"));
    // Compared inside EXPECT_TRUE, so a mismatch does not print two files of more than 100,000
    // bytes.
    EXPECT_TRUE(articles() == file);
    // Without a change of stock there is no journal line, and the journal file is not even
    // created.
    EXPECT_FALSE(dir.exists("StJourn.txt"));
}

TEST_P(RoundTrip, AnEmptyArticleFileGivesTheHeaderAloneAndStaysEmpty) {
    dir.write("StArti32.txt", "");
    ASSERT_EQ(run({"export", GetParam()}), 0) << err;
    // Has to be checked before the import, because the next run replaces out.
    EXPECT_EQ(out, std::string("0 Sätze nach ") + GetParam() + " geschrieben.\n");
    ASSERT_EQ(run({"import", GetParam()}), 0) << err;
    EXPECT_THAT(out, HasSubstr("Keine Änderungen"));
    EXPECT_EQ(articles(), "");
}

INSTANTIATE_TEST_SUITE_P(BothForms, RoundTrip, ::testing::Values("StArti32.xlsx", "Artikel.csv"));

TEST_F(ExchangeTest, ExportNeedsAnArticleFileAndMakesNone) {
    // Without a name the sheet would be StArti32.xlsx; the failed export must leave neither that
    // nor an empty article file.
    EXPECT_EQ(run({"export"}), 1);
    EXPECT_THAT(err, HasSubstr("StArti32.txt: Datei nicht gefunden"));
    EXPECT_FALSE(dir.exists("StArti32.txt"));
    EXPECT_FALSE(dir.exists("StArti32.xlsx"));
}

TEST_F(ExchangeTest, CsvFormIsUtf8WithMarkSemicolonsDecimalCommaAndQuotedTexts) {
    // The stored byte \xE6 is the µ of the article file and comes out as UTF-8.
    ArticleRecord record = sampleArticle("0815", "4,7\xE6", 0.082f, -3);
    record.description1 = " \"Elko\"; 63 V";
    dir.write("StArti32.txt", storedRecords({record}));
    // With "-" as its name the sheet goes to the output instead of a file.
    ASSERT_EQ(run({"export", "-"}), 0) << err;
    EXPECT_TRUE(out.starts_with("\xEF\xBB\xBF\"Satz\";\"Artikel Nr.\";\"Gehäuse 1\";"));
    // The CR LF in front ends the header row. Texts are quoted even when empty, numbers never; the
    // leading blank of the description stays and its own quotes are doubled.
    EXPECT_THAT(out, HasSubstr("\r\n1;\"0815\";\"0207/10\";\"\";\"4,7µ\";\"\";\" \"\"Elko\"\"; 63 V\";\"\";\"ST29\";0;"
                               "\"Reichelt\";\"METALL\";0,082;\"\";\"\";0;\"\";\"\";0;-3;\"A01\";0;\"14.02.06\"\r\n"));
}

TEST_F(ExchangeTest, EditedPriceQuantityAndNewArticleComeBackWithTheirJournalLines) {
    dir.write("StArti32.txt", storedRecords({sampleArticle("1001", "10k", 0.082f, 850), sampleArticle("1002", "4k7", 0.1f, 5)}));
    // Only some columns, in another order; the second row is found by its
    // article number, the third is new.
    dir.write("neu.csv",
              "Preis 1,Bestand,Satz,Artikel Nr.,Wert 1\r\n"
              "0.09,850,1,1001,10k\r\n"
              "0.1,7,,1002,4k7\r\n"
              "1.5,20,,2001,BC547\r\n");
    // With --probe the changes are only reported: the file still has two records afterwards,
    // although a third was announced. The same import then runs for real.
    ASSERT_EQ(run({"import", "neu.csv", "--probe"}), 0) << err;
    EXPECT_THAT(out, HasSubstr("Satz 1 (Artikel 1001): Preis 1 \"0,082\" -> \"0,09\"\n"));
    // A change of stock also sets the change date, here to the day of the fixture's clock.
    EXPECT_THAT(out, HasSubstr("Satz 2 (Artikel 1002): Bestand \"5\" -> \"7\"; Änderung \"14.02.06\" -> \"21.12.26\"\n"));
    EXPECT_THAT(out, HasSubstr("neu: Satz 3 (Artikel 2001)"));
    EXPECT_EQ(articles().size(), 2 * articleRecordSize);

    ASSERT_EQ(run({"import", "neu.csv"}), 0) << err;
    EXPECT_EQ(stored(1).price1, 0.09f);
    EXPECT_EQ(stored(1).changeDate, "14.02.06");  // the stock did not change
    EXPECT_EQ(stored(2).quantity, 7);
    EXPECT_EQ(stored(2).changeDate, "21.12.26");
    const ArticleRecord added = stored(3);
    // Texts come back padded with blanks to the width of their field, 13 for the article number
    // and 14 for the value.
    EXPECT_EQ(added.articleNumber, "2001         ");
    EXPECT_EQ(added.value1, "BC547         ");
    // The sheet has no column for the tag; a new record gets it all the same.
    EXPECT_EQ(added.tag, "ST29");
    EXPECT_EQ(added.quantity, 20);
    // Old stock, difference and new stock: 5, 2, 7 for the changed article and 0, 20, 20 for the
    // new one. Article 1001 has no line, since only its price changed.
    EXPECT_EQ(dir.read("StJourn.txt"),
              "\"21.12.2026\",\"09:15:00\",2,\"1002\",5,2,7,\"import neu.csv\"\r\n"
              "\"21.12.2026\",\"09:15:00\",3,\"2001\",0,20,20,\"import neu.csv\"\r\n");
}

TEST_F(ExchangeTest, Windows1252CsvWithTabsIsRead) {
    dir.write("StArti32.txt", storedRecords({sampleArticle("1001", "10k", 0.082f, 850)}));
    // Windows-1252: "Gehäuse 1" and a µ; blanks at the end beyond the field's width.
    dir.write("win.csv", "Satz\tGeh\xE4use 1\tWert 1\r\n1\tSMD                    \t4,7\xB5\r\n");
    ASSERT_EQ(run({"import", "win.csv"}), 0) << err;
    EXPECT_EQ(stored(1).package1, "SMD           ");
    // µ is \xB5 in the sheet but \xE6 in the article file, so the import converts it rather than
    // copying the byte.
    EXPECT_EQ(stored(1).value1, "4,7\xE6          ");
}

}  // namespace
