// stueckliste abbuchen in-process: what it books and journals, what --probe
// shows, and the files it refuses before writing anything.

#include <gmock/gmock.h>

#include "app/batch_fixture.h"
#include "platform/codepage.h"

namespace {

using ::testing::HasSubstr;

// Four articles and a part list NETZ that between them cover the booking cases: two parts sharing
// one article (R1, R2), a part with an article of its own (C1), a part no article matches (X1), an
// "nb" part (J1) and a part without a value (R5).
struct BatchBookingTest : BatchTest {
    // Kept as a member so that a test can derive the expected file from the very records that were
    // stored.
    std::vector<ArticleRecord> records;

    // Tests call this again in mid-run to get back to the starting stock, so it assigns the
    // records anew instead of adding to them.
    void SetUp() override {
        BatchTest::SetUp();
        records = {
            stockedArticle({.articleNumber = "1001", .package1 = "0207/10", .value1 = "10k", .quantity = 10, .changeDate = "01.01.05"}),
            stockedArticle({.articleNumber = "2001", .package1 = "C050", .value1 = "100n", .quantity = 2, .changeDate = "01.01.05"}),
            stockedArticle({.articleNumber = "3001", .package1 = "JP1", .value1 = "nb", .quantity = 5, .changeDate = "01.01.05"}),
            stockedArticle({.articleNumber = "4001", .package1 = "0207/10", .value1 = "4k7", .quantity = 7, .changeDate = "01.01.05"}),
        };
        storeArticles(dir, records);
        partList("NETZ", {boardLine("R1", "10k", "0207/10"), boardLine("C1", "100n", "C050"),
                          boardLine("R2", "10k", "0207/10"), boardLine("X1", "AK500", "AK500/2"),
                          boardLine("J1", "nb", "JP1"), boardLine("R5", "", "0207/10")});
    }

    // The stored bytes of the records one after the other, with nothing between them, to compare
    // with the whole article file at once. A change to a field the booking should leave alone
    // therefore fails the test too.
    std::string fileOf(const std::vector<ArticleRecord>& list) const {
        std::string bytes;
        for (const ArticleRecord& record : list) bytes += storedBytes(record);
        return bytes;
    }
};

TEST_F(BatchBookingTest, BooksFactorThreeAndJournalsIt) {
    // R5 has no value in NETZ; with 4k7 from this file it finds article 4001.
    dir.write("werte.txt", "R5=4k7\nR9=1k\n");  // R9 is no part of NETZ
    ASSERT_EQ(run({"abbuchen", "NETZ", "--faktor", "3", "--werte", "werte.txt"}), 0) << err;

    std::vector<ArticleRecord> expected = records;
    expected[0].quantity = 4;   // R1 R2: 10 - 2 x 3
    expected[1].quantity = -1;  // C1: 2 - 3
    expected[3].quantity = 4;   // R5 with its value from the file: 7 - 3
    // Only the booked records get the date of the run; index 2, the nb article, keeps 01.01.05.
    // The record holds the year in two digits, the journal in four.
    for (const int n : {0, 1, 3}) expected[static_cast<std::size_t>(n)].changeDate = "24.06.06";
    EXPECT_EQ(dir.read("StArti32.txt"), fileOf(expected));  // the nb article untouched
    // One line for each booked article, not for each part: R1 and R2 share the change of -6. The
    // third field is the record number counted from 1, which is why it goes from 2 to 4, and the
    // next numbers are the stock before, the change and the stock after, as in 10, -6, 4.
    EXPECT_EQ(dir.read("StJourn.txt"),
              "\"24.06.2006\",\"14:30:05\",1,\"1001\",10,-6,4,\"abbuchen NETZ x3\"\r\n"
              "\"24.06.2006\",\"14:30:05\",2,\"2001\",2,-3,-1,\"abbuchen NETZ x3\"\r\n"
              "\"24.06.2006\",\"14:30:05\",4,\"4001\",7,-3,4,\"abbuchen NETZ x3\"\r\n");
    EXPECT_EQ(out,
              "abbuchen NETZ x3\n"
              "    Satz  Art.Nr.        Bestand       ab      neu  Bauteile\n"
              "       1  1001                10        6        4  R1 R2\n"
              "       2  2001                 2        3       -1  C1\n"
              "       4  4001                 7        3        4  R5\n"
              "3 Artikel abgebucht, jede Buchung im Journal StJourn.txt\n");
    // The whole text is compared, which also shows that J1 is passed over without a message. None
    // of these three messages stops the booking: the status stays 0, and article 2001 is booked
    // although its stock falls to -1.
    EXPECT_EQ(err,
              "stueckliste: werte.txt: Bauteil R9 steht nicht in der Stückliste\n"
              "stueckliste: kein Artikel für X1 (Wert \"AK500\", Gehäuse \"AK500/2\"), nicht abgebucht\n"
              "stueckliste: Bestand von Artikel 2001 (Satz 2) unter null: -1\n");
}

// The trial run computes the same table as a real booking, here with factor 2: R1 and R2 take 2 x
// 2 = 4 from 10 and leave 6, and C1 takes 2 from 2 and leaves 0. The article file must stay the
// same byte for byte, and no journal may appear.
TEST_F(BatchBookingTest, ProbeWritesNothing) {
    const std::string before = dir.read("StArti32.txt");
    ASSERT_EQ(run({"abbuchen", "NETZ", "--probe", "--faktor=2"}), 0) << err;
    EXPECT_EQ(dir.read("StArti32.txt"), before);
    EXPECT_FALSE(dir.exists("StJourn.txt"));
    EXPECT_EQ(out,
              "Probe, es wird nichts geschrieben: abbuchen NETZ x2\n"
              "    Satz  Art.Nr.        Bestand       ab      neu  Bauteile\n"
              "       1  1001                10        4        6  R1 R2\n"
              "       2  2001                 2        2        0  C1\n"
              "2 Artikel würden abgebucht; nichts geschrieben.\n");
    // Without a values file R5 keeps its empty value, so it is reported twice: once for the
    // missing value and once because no article matches. Substrings are enough here, since X1 has
    // no article either and adds its own message.
    EXPECT_THAT(err, HasSubstr("stueckliste: Bauteil R5 ohne Value, der Wert bleibt leer\n"));
    EXPECT_THAT(err, HasSubstr("stueckliste: kein Artikel für R5 (Wert \"\", Gehäuse \"0207/10\"), nicht abgebucht\n"));
}

// A stock booked down to exactly 0 is no warning; a run that books nothing
// says so once.
TEST_F(BatchBookingTest, DownToZeroAndNothingAtAll) {
    // Two parts at factor 1 use up the stock of 2 exactly. The empty error text below pins the
    // limit: a warning needs a stock under zero.
    partList("ZWEI", {boardLine("C1", "100n", "C050"), boardLine("C2", "100n", "C050")});
    ASSERT_EQ(run({"abbuchen", "ZWEI"}), 0) << err;
    EXPECT_EQ(out,
              "abbuchen ZWEI x1\n"
              "    Satz  Art.Nr.        Bestand       ab      neu  Bauteile\n"
              "       2  2001                 2        2        0  C1 C2\n"
              "1 Artikel abgebucht, jede Buchung im Journal StJourn.txt\n");
    EXPECT_EQ(err, "");

    // Puts the stock of article 2001 back to 2, so the second run does not start from the 0 that
    // the first one left.
    SetUp();
    partList("FREMD", {boardLine("X1", "AK500", "AK500/2")});
    const std::string before = dir.read("StArti32.txt");
    ASSERT_EQ(run({"abbuchen", "FREMD"}), 0) << err;
    // The leading line feed makes the sentence a line of its own at the very end; the next check
    // rules out a summary that counts 0 articles beside it.
    EXPECT_THAT(out, ::testing::EndsWith("\nNichts abgebucht.\n"));
    EXPECT_THAT(out, ::testing::Not(HasSubstr("0 Artikel")));
    EXPECT_EQ(dir.read("StArti32.txt"), before);
}

// Nothing is written unless the part list and the article file are read whole.
TEST_F(BatchBookingTest, RefusedBeforeAnyWrite) {
    struct Case {
        std::string name;
        // Run after the intact article file has been stored, so each case spoils just one thing.
        // The functions work on the fixture itself, and one of them changes its records.
        std::function<void()> damage;
        std::vector<std::string> arguments;
        std::string message;  // the end of the message on standard error
        int status;
    };
    const std::string articles = "stueckliste: StArti32.txt";
    // 1901 parts, one more than a run takes. The list has to be refused as a whole; booking its
    // first 1900 parts would leave the stock wrong without a sign.
    std::vector<std::string> manyParts;
    for (int n = 1; n <= 1901; ++n) manyParts.push_back(boardLine("R" + std::to_string(n), "10k", "0207/10"));
    // Status 1 stands for a file that is absent, damaged or too long, status 2 for a values file
    // with a malformed line. Record numbers in the messages count from 1, so records[2] is
    // reported as Datensatz 3.
    const Case cases[] = {
        {"a damaged record", [&] { records[2].tag = "    "; storeArticles(dir, records); }, {"abbuchen", "NETZ"},
         articles + ": Datensatz 3 ist beschädigt (ohne Kennung \"ST29\")\n", 1},
        {"a partial record", [&] { storeArticles(dir, records, "ST29"); }, {"abbuchen", "NETZ"},
         articles + ": 4 Bytes hinter dem letzten ganzen Datensatz, die Datei ist unvollständig\n", 1},
        {"no article file", [&] { std::filesystem::remove(dir.file("StArti32.txt")); }, {"abbuchen", "NETZ"},
         articles + ": Datei nicht gefunden\n", 1},
        {"no part list", [] {}, {"abbuchen", "FEHLT"}, "stueckliste: eagle/FEHLT.txt: Datei nicht gefunden\n", 1},
        {"more parts than a run takes", [&] { partList("VIELE", manyParts); }, {"abbuchen", "VIELE"},
         "stueckliste: eagle/VIELE.txt: Die Stückliste hat mehr als 1900 Bauteile und wird nicht ganz gelesen;"
         " es wird nichts abgebucht\n", 1},
        {"a bad values file", [&] { dir.write("werte.txt", "R5 4k7\n"); }, {"abbuchen", "NETZ", "--werte", "werte.txt"},
         "stueckliste: werte.txt, Zeile 1: BAUTEIL=WERT erwartet\n", 2},
        {"a values file that is not there", [] {}, {"abbuchen", "NETZ", "--werte", "fehlt.txt"},
         "stueckliste: fehlt.txt: Datei nicht gefunden\n", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        storeArticles(dir, records);
        c.damage();
        // Taken after the damage, because the damage itself may change or remove the file. What
        // counts is that the run leaves the file as it found it, and creates none where there was
        // none.
        const bool hadArticles = dir.exists("StArti32.txt");
        const std::string before = hadArticles ? dir.read("StArti32.txt") : "";
        EXPECT_EQ(run(c.arguments), c.status);
        // Only the end is compared, so the message must be the last thing on standard error,
        // whatever was written before it.
        EXPECT_THAT(err, ::testing::EndsWith(c.message));
        EXPECT_EQ(dir.exists("StArti32.txt"), hadArticles);
        if (hadArticles) {
            EXPECT_EQ(dir.read("StArti32.txt"), before);
        }
        EXPECT_FALSE(dir.exists("StJourn.txt"));
        // The record with the blanked tag must not reach the next case; SetUp fills the records
        // again and stores them with a fresh NETZ.
        records = {};
        SetUp();
    }
}

}  // namespace
