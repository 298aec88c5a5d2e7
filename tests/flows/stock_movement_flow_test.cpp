// The stock movement over real article files: which record a text finds,
// what a booking writes back, the neighbour list, the choice keys and the
// ways out.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <vector>

#include "app/main_menu.h"
#include "articles/stock_movement.h"
#include "articles/stocked_article.h"
#include "platform/codepage.h"
#include "platform/failures.h"
#include "platform/keys.h"
#include "support/article_store.h"
#include "support/program_fixture.h"

namespace {

// Rows read back from the screen hold code page bytes, so expected texts with umlauts go through
// _dos before they are compared.
const std::string choiceMessage{"   j = nächster gleicher Artikel, d = nächste Z., v = verlassen ohne speichern"_dos};
const std::string inputMessage{"   Mögliche Eingaben sind: Art.Nr., Best.Nr. oder Bauteil-Wert + RETURN"_dos};

// Today is 24.06.2006 in every test.
struct StockMovementTest : ProgramTest {
    // What the last call of bookStockMovement returned. It stays as it was when the script runs
    // out while the screen still waits for a key, so End here means that the screen was not left.
    Screen next = Screen::End;

    // The bookings take their date from program.today, so it must be in German form before the
    // first one. The tests then expect 24.06.06 in the record and 24.06.2006 in the journal.
    void SetUp() override { toGermanDate(program, program.today); }

    // Plays the queued keys and checks until the script is used up or the screen returns. Keys and
    // checks must therefore be queued before this call, and the assignment to next is reached only
    // when the screen returns.
    void book() {
        runUntilIdle([&](Program& p) { next = bookStockMovement(p); });
    }

    // Reads record n from the file on disk, not from program memory. Records count from 1 and have
    // a fixed length, so record 3 begins at byte 2 * articleRecordSize; n must lie between 1 and
    // the number of records, as nothing checks it here.
    ArticleRecord stored(int n) const {
        const std::string bytes = dir.read("StArti32.txt");
        return decodeArticle(std::span<const char, articleRecordSize>(
            bytes.data() + static_cast<std::size_t>(n - 1) * articleRecordSize, articleRecordSize));
    }

    // The article numbers at column 3 of rows 9 to 22, down to the first empty row.
    std::vector<std::string> neighbours() const {
        std::vector<std::string> numbers;
        // The empty-row test also protects substr, which throws when a line is shorter than its
        // start position. A gap in the list would end the result early, so rows below it would be
        // missing from the comparison.
        for (int row = 9; row <= 22 && !line(row).empty(); ++row) numbers.push_back(trimBlanks(line(row).substr(2, 10)));
        return numbers;
    }

    // Texts typed key by key; an extended key goes as one key.
    void queue(const std::vector<std::string>& typed) {
        for (const std::string& text : typed) {
            if (keys::isExtended(text)) terminal.press(text);
            else terminal.type(text);
        }
    }

    // Both rows are needed. The heading also stands there while the not-found notice is shown, and
    // row 25 carries a different prompt at each step of a booking.
    bool onSearchScreen() const { return line(1) == "  Artikel  Zu/Ab-Gang" && line(25) == inputMessage; }
};

// The expected file is the records' bytes one after another, with no header or separator.
// Comparing the whole file with it also catches a write to a wrong record or a changed length.
std::string fileOf(const std::vector<ArticleRecord>& records) {
    std::string bytes;
    for (const ArticleRecord& record : records) bytes += storedBytes(record);
    return bytes;
}

// The usual starting point: found by the text 10k, with 10 pieces at 1.50 in place A01. The
// quantities expected after bookings are counted from these 10 pieces.
ArticleRecord resistor() {
    return stockedArticle({.articleNumber = "1001", .package1 = "0207/10", .value1 = "10k",
                           .description1 = "Widerstand 10 kOhm Metallschicht", .supplier1 = "Reichelt",
                           .orderNumber1 = "METALL 10,0K", .price1 = 1.5f, .quantity = 10, .location = "A01",
                           .changeDate = "14.02.06"});
}

TEST_F(StockMovementTest, SearchScreen) {
    // Queued ahead of the Enter, so it looks at the screen while the first input is awaited. The
    // Enter is then an empty search text, which leads back to the article menu.
    terminal.check([this] {
        EXPECT_EQ(line(1), "  Artikel  Zu/Ab-Gang");
        EXPECT_EQ(colourMap(shown(), 1), std::string(80, 'r'));
        EXPECT_EQ(line(2), "");
        EXPECT_EQ(screenRow(shown(), 3),
                  std::string("  Art.Nr.   Wert        Menge   Preis  L.Ort  Bezeichnung              L.Änd.   "_dos));
        EXPECT_EQ(colourMap(shown(), 3), std::string(80, 'Y'));
        EXPECT_EQ(line(25), inputMessage);
        // The search text is typed at the place where the found record's article number appears
        // later, row 5, column 3.
        EXPECT_EQ(terminal.lastCursor().row, 5);
        EXPECT_EQ(terminal.lastCursor().column, 3);
    });
    terminal.type("\r");
    book();
    EXPECT_EQ(next, Screen::ArticleMenu);
    EXPECT_TRUE(terminal.scriptDone());
}

// Whatever a booking changes, it changes in the found record only, and the
// whole record is written at its own number with today's date.
TEST_F(StockMovementTest, BookingsWrittenBack) {
    struct Case {
        std::string name;
        std::vector<std::string> keys;  // after the search text: amount, price, storage place, choice
        float startPrice;
        float quantity;
        float price;
        std::string location;
    };
    const std::string del = keys::del, down = keys::down;
    // Quantities start at 10, so -3 gives 7, 25 gives 35 and -15 gives -5, a negative stock that
    // is stored as it is. A price passed with Enter keeps 0.129 although the screen shows two
    // decimals, while typing ,12 stores 0.12. In the row with VJD the three capitals leave the
    // choice waiting, and the d after them saves.
    const Case cases[] = {
        {"withdrawal", {"-3\r", "\r", "\r", "d"}, 1.5f, 7, 1.5f, "A01  "},
        {"only the date; a price passed keeps its third decimal", {"\r", "\r", "\r", "d"}, 0.129f, 10, 0.129f, "A01  "},
        {"price retyped", {"\r", ",12\r", "\r", "d"}, 0.129f, 10, 0.12f, "A01  "},
        {"upper-case choice letters ignored", {"5\r", "\r", "\r", "VJD", "d"}, 1.5f, 15, 1.5f, "A01  "},
        {"receipt ended by cursor down", {"25", down, "\r", "\r", "2"}, 1.5f, 35, 1.5f, "A01  "},
        {"new price and storage place", {"5\r", "3,99\r", del, "B7\r", "j"}, 0, 15, 3.99f, "B7   "},
        {"below zero", {"-15\r", "\r", "\r", "\r"}, 1.5f, -5, 1.5f, "A01  "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ArticleRecord found = resistor();
        found.price1 = c.startPrice;
        // The record to be found stands in the middle. The one before it has 1k, which must not
        // match 10k, and the one after it has the same value, so booking the second match instead
        // of the first would show in the file.
        const std::vector<ArticleRecord> before = {stockedArticle({.articleNumber = "999", .value1 = "1k"}), found,
                                                   stockedArticle({.articleNumber = "1002", .value1 = "10k"})};
        storeArticles(dir, before);
        terminal.type("10k\r");
        queue(c.keys);
        book();

        // Starts from a copy of the old records and changes four fields of the second one, so
        // every other byte of the file is expected to be as before.
        std::vector<ArticleRecord> after = before;
        after[1].quantity = c.quantity;
        after[1].price1 = c.price;
        after[1].location = c.location;
        after[1].changeDate = "24.06.06";
        EXPECT_EQ(dir.read("StArti32.txt"), fileOf(after));
    }
}

TEST_F(StockMovementTest, RecordLineWhileBooking) {
    ArticleRecord record = resistor();
    // Number, value and supplier are longer than their columns: row 5 shows 10 characters of the
    // number and 12 of the value, row 6 shows 10 of the supplier. The search still needs the full
    // 13-character number.
    record.articleNumber = "1234567890123";
    record.value1 = "ABCDEFGHIJKLMN";
    record.supplier1 = "Reichelt Elektronik";
    storeArticles(dir, {record});
    terminal.type("1234567890123\r");
    terminal.check([this] {
        EXPECT_EQ(line(5), "  1234567890ABCDEFGHIJKL   10    1.50  A01    Widerstand 10 kOhm       14.02.06");
        EXPECT_EQ(line(6), std::string(46, ' ') + "Reichelt E");
        EXPECT_EQ(colour(5, 25), "7/0");
        EXPECT_EQ(line(25), "   Bitte Zugangs-Menge oder mit (-) Minus-Vorzeichen Entnahme-Menge");
        EXPECT_EQ(colourMap(shown(), 7).substr(24, 7), ".bbbbb.");  // columns 25 to 31
    });
    terminal.type("-3\r");
    terminal.check([this] {
        EXPECT_EQ(line(25), std::string("   Preiskorrektur ?, sonst RETURN (<┘)."_dos));
        EXPECT_EQ(colourMap(shown(), 7).substr(26, 12), ".bbbbbbkbbb.");  // the blinking marker in cell 7
    });
    terminal.type("\r");
    terminal.check([this] {
        EXPECT_EQ(line(25), std::string("   Lagerortkorrektur ?, sonst RETURN (<┘)."_dos));
        EXPECT_EQ(line(7).substr(39, 5), "  A01");
        // The 13 leading dots cover columns 26 to 38, where the fields for quantity and price
        // stood before. Both must have lost their field colour when the storage place is asked
        // for.
        EXPECT_EQ(colourMap(shown(), 7).substr(25, 20), std::string(13, '.') + ".bbbbb.");
    });
    terminal.press(keys::del);
    terminal.type("K12\r");
    terminal.check([this] {
        // The line already shows the result, 10 - 3 = 7 and the new place, but still the old date:
        // nothing is written before the choice key, and the v below gives the changes up.
        EXPECT_EQ(line(5), "  1234567890ABCDEFGHIJKL    7    1.50  K12    Widerstand 10 kOhm       14.02.06");
        EXPECT_EQ(colourMap(shown(), 5).substr(20, 30), "....RRRRR..RRRRRR..RRRRR......");
        EXPECT_EQ(line(7), "");
        EXPECT_EQ(runColour(shown(), 7, 26, 45), "7/0");
        EXPECT_EQ(line(25), choiceMessage);
    });
    terminal.type("v");
    book();
    EXPECT_TRUE(terminal.scriptDone());
}

TEST_F(StockMovementTest, NeighbourList) {
    struct Case {
        int records;
        int match;
        std::vector<std::string> listed;
        int currentRow;
    };
    // At most four records stand above the current one and nine below it, which fills rows 9 to
    // 22. Match 8 of 20 lists A4 to A7, then A8 on row 13, then A9 to A17. Record 1 is not listed
    // above another record, so match 3 of 3 begins with A2 and has its own line on row 10.
    const Case cases[] = {
        {3, 3, {"A2", "A3"}, 10},
        {12, 1, {"A1", "A2", "A3", "A4", "A5", "A6", "A7", "A8", "A9", "A10"}, 9},
        {20, 8, {"A4", "A5", "A6", "A7", "A8", "A9", "A10", "A11", "A12", "A13", "A14", "A15", "A16", "A17"}, 13},
        {2, 1, {"A1"}, 9},
        {5, 1, {"A1", "A2", "A3", "A4"}, 9},  // below record 1 the last record never shows
        {5, 2, {"A2", "A3", "A4", "A5"}, 9},
        {5, 5, {"A2", "A3", "A4", "A5"}, 12},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.match) + " of " + std::to_string(c.records));
        storeArticles(dir, numberedArticles(c.records));
        terminal.type("V" + std::to_string(c.match) + "\r");
        terminal.check([&] {
            EXPECT_EQ(neighbours(), c.listed);
            // Exactly one line may have the colour of the current record; the other listed lines
            // must keep the normal one.
            for (int row = 9; row < 9 + static_cast<int>(c.listed.size()); ++row)
                EXPECT_EQ(runColour(shown(), row, 3, 76), row == c.currentRow ? "2/0" : "7/0") << row;
        });
        terminal.press(keys::escape);
        book();
        EXPECT_EQ(next, Screen::ArticleMenu);
    }
}

// A shorter list after a longer one leaves no line of the old one behind,
// down to row 22.
TEST_F(StockMovementTest, MovingOnBlanksWhatTheLongerListShowed) {
    storeArticles(dir, numberedArticles(15));
    // Record 6 has A2 to A5 above it and A7 to A15 below, so the list reaches row 22. Moving on to
    // record 7 gives A3 to A15, 13 lines that end on row 21, and the old text on row 22 must be
    // blanked.
    terminal.type("V6\r");
    terminal.check([this] { EXPECT_EQ(trimBlanks(line(22).substr(2, 10)), "A15"); });
    terminal.type("\r\r\rd");
    terminal.check([this] {
        EXPECT_EQ(neighbours().size(), 13u);
        EXPECT_EQ(trimBlanks(line(21).substr(2, 10)), "A15");
        EXPECT_EQ(line(22), "");
    });
    terminal.press(keys::escape);
    book();
}

TEST_F(StockMovementTest, NeighbourLineColumns) {
    ArticleRecord above = resistor();
    above.articleNumber = "1234567890123";
    above.value1 = "ABCDEFGHIJKLMN";
    above.description1 = "123456789012345678901234567890";
    above.quantity = 1234567;
    // The match is record 4. As record 1 is left out above it, record 2 takes row 9, the record
    // with the overlong fields row 10 and the match row 11.
    storeArticles(dir, {resistor(), resistor(), above, stockedArticle({.articleNumber = "2", .value1 = "x"})});
    terminal.type("x\r");
    terminal.check([this] {
        // A quantity too wide for its six places is printed in full behind a percent sign, which
        // moves the rest of the line two columns to the right. Number and value are cut to 10
        // characters, the description keeps all 30.
        EXPECT_EQ(line(10), "  " "1234567890" "ABCDEFGHIJ" " " "%1234567" "    1.50" "  " "A01  "
                            "123456789012345678901234567890");
        EXPECT_EQ(line(11), "  " "2         " "x         " " " "     0" "    0.00");
    });
    terminal.press(keys::escape);
    book();
}

TEST_F(StockMovementTest, ChoiceKeysThatMoveOn) {
    // Four keys for the same choice: each saves the booking and goes on to the next record.
    const std::string choices[] = {"d", "2", "\r", keys::down};
    for (const std::string& choice : choices) {
        SCOPED_TRACE(choice);
        const std::vector<ArticleRecord> before = numberedArticles(4);
        storeArticles(dir, before);
        // Record n of numberedArticles has number An, value Vn and quantity n, so booking 5 onto
        // record 2 gives 7.
        terminal.type("V2\r5\r\r\r");
        queue({choice});
        terminal.check([this] {
            EXPECT_EQ(line(5).substr(0, 5), "  A3 ");
            EXPECT_EQ(neighbours(), (std::vector<std::string>{"A2", "A3", "A4"}));
            EXPECT_EQ(line(9).substr(23, 6), "     7");  // record 2 as just written
        });
        terminal.press(keys::escape);
        book();
        EXPECT_EQ(stored(2).quantity, 7);
        EXPECT_EQ(stored(2).changeDate, "24.06.06");
        // Byte 2 * articleRecordSize is where record 3 begins. Showing record 3 after the save
        // must not write it or record 4.
        EXPECT_EQ(dir.read("StArti32.txt").substr(2 * articleRecordSize), fileOf({before[2], before[3]}));
    }
}

TEST_F(StockMovementTest, CursorDownOnTheLastRecordGoesBackToTheSearch) {
    storeArticles(dir, numberedArticles(3));
    terminal.type("V3\r1\r\r\r");
    // There is no record 4 to move to. The booking, 3 + 1 = 4, must be saved all the same before
    // the search screen returns.
    terminal.press(keys::down);
    book();
    EXPECT_TRUE(onSearchScreen());
    EXPECT_EQ(stored(3).quantity, 4);
    EXPECT_EQ(stored(3).changeDate, "24.06.06");
}

TEST_F(StockMovementTest, CursorUpShowsTheRecordAboveWithTheWrittenOneBelowIt) {
    storeArticles(dir, numberedArticles(5));
    terminal.type("V3\r10\r\r\r");
    terminal.press(keys::up);
    terminal.check([this] {
        EXPECT_EQ(line(5).substr(0, 5), "  A2 ");
        // A2 is the current record and takes row 9, since A1 is not listed above it. The record
        // just booked follows on row 10 with 3 + 10 = 13, so the list shows the saved quantity.
        EXPECT_EQ(neighbours(), (std::vector<std::string>{"A2", "A3", "A4", "A5"}));
        EXPECT_EQ(line(10).substr(23, 6), "    13");
    });
    terminal.press(keys::escape);
    book();
    EXPECT_EQ(stored(3).quantity, 13);
}

// Above record 1 there is none: record 1 is written and shown again, as the file now holds it.
TEST_F(StockMovementTest, CursorUpOnRecordOne) {
    storeArticles(dir, numberedArticles(3));
    terminal.type("V1\r10\r\r\r");
    terminal.press(keys::up);
    terminal.check([this] {
        EXPECT_EQ(line(5).substr(0, 29), "  A1" + std::string(8, ' ') + "V1" + std::string(13, ' ') + "11");
        EXPECT_EQ(colour(5, 29), "7/0");
        EXPECT_EQ(line(9).substr(0, 29), "  A1" + std::string(8, ' ') + "V1" + std::string(13, ' ') + "11");
        EXPECT_EQ(line(25), "   Bitte Zugangs-Menge oder mit (-) Minus-Vorzeichen Entnahme-Menge");
    });
    // The second booking has to start from the saved quantity: 1 + 10 = 11, then 11 + 5 = 16. With
    // the quantity first read it would end at 6.
    terminal.type("5\r\r\rj");
    book();
    EXPECT_TRUE(onSearchScreen());
    EXPECT_EQ(stored(1).quantity, 16);
}

TEST_F(StockMovementTest, WaysOutWithoutWriting) {
    struct Case {
        std::string name;
        std::vector<std::string> keys;
        Screen next;  // End: still in the stock movement, waiting on the search screen
    };
    const std::string escape = keys::escape;
    const Case cases[] = {
        {"Esc in the quantity", {"5", escape}, Screen::ArticleMenu},
        {"Esc in the storage place", {"5\r", "3,99\r", "B7", escape}, Screen::ArticleMenu},
        {"v, upper-case letters ignored before it", {"5\r", "\r", "B7\r", "VDJ", "v"}, Screen::End},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Two equal records, both compared afterwards, so a write to either of them would be
        // noticed.
        const std::vector<ArticleRecord> records = {resistor(), resistor()};
        storeArticles(dir, records);
        terminal.type("10k\r");
        queue(c.keys);
        // Without this reset the last case would still see ArticleMenu from the case before it,
        // because book() does not set next when the script ends on the search screen.
        next = Screen::End;
        book();
        EXPECT_EQ(dir.read("StArti32.txt"), fileOf(records));
        EXPECT_EQ(next, c.next);
        if (c.next == Screen::End) {
            EXPECT_TRUE(onSearchScreen());
        }
    }
}

TEST_F(StockMovementTest, JWritesAndStartsANewSearch) {
    storeArticles(dir, numberedArticles(3));
    terminal.type("V1\r2\r\r\rj");
    book();
    EXPECT_TRUE(onSearchScreen());
    EXPECT_EQ(stored(1).quantity, 3);
    // The date is still blank, so j did not go on to record 2 and save that one too.
    EXPECT_EQ(stored(2).changeDate, std::string(8, ' '));
}

// The first record in file order whose article number, a value or an
// order number is the text, blanks at both ends of the field removed;
// letter case counts.
TEST_F(StockMovementTest, WhichRecordATextFinds) {
    // The first two records are near misses for 10k: the first has it in description and supplier,
    // which are not searched, and otherwise only as 10K; the second has it only inside longer
    // values. The first true match is record 3.
    const std::vector<ArticleRecord> records = {
        stockedArticle({.articleNumber = "1", .value1 = "10K", .description1 = "10k", .supplier1 = "10k"}),
        stockedArticle({.articleNumber = "2", .value1 = "10k5", .value2 = "x10k"}),
        stockedArticle({.articleNumber = "3", .value2 = "  10k"}),
        stockedArticle({.articleNumber = "4", .orderNumber1 = " 10k  "}),
        stockedArticle({.articleNumber = "5", .orderNumber2 = "BC547"}),
        stockedArticle({.articleNumber = "6", .orderNumber3 = "1N4148"}),
        stockedArticle({.articleNumber = "7", .value1 = "BC547"}),
        stockedArticle({.articleNumber = "  4711", .value1 = "1k"}),
        stockedArticle({.articleNumber = "8", .value1 = "ABCDEFGHIJKLMN"}),  // values of the full width
        stockedArticle({.articleNumber = "9", .value2 = "OPQRSTUVWXYZ12"}),
    };
    struct Case {
        std::string typed;
        std::string shown;  // the article number on row 5; "" for the search screen again
    };
    // BC547 finds record 5 by an order number although record 7 has it as a value: the order in
    // the file decides, not the kind of field. Quotes around the typed text and the blanks inside
    // them do not count. A value of 14 characters is found by all 14, not by its first 13.
    const Case cases[] = {
        {"10k", "3"}, {"10K", "1"}, {"BC547", "5"}, {"1N4148", "6"}, {"4711", "4711"}, {"1", "1"},
        {"Reichelt", ""}, {"\" 10k \"", "3"}, {"\"  BC547\"", "5"}, {"ABCDEFGHIJKLMN", "8"},
        {"OPQRSTUVWXYZ12", "9"}, {"ABCDEFGHIJKLM", ""},
    };
    storeArticles(dir, records);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        terminal.type(c.typed + "\r");
        // Each case must leave the stock movement before the next one starts. After a miss the
        // search screen is back and an empty text leaves it; after a hit the quantity is being
        // asked for and Esc leaves.
        terminal.press(c.shown.empty() ? keys::enter : keys::escape);
        book();
        ASSERT_EQ(next, Screen::ArticleMenu);
        if (!c.shown.empty()) {
            EXPECT_EQ(trimBlanks(line(5).substr(2, 10)), c.shown);
        }
    }
}

TEST_F(StockMovementTest, NothingFound) {
    const std::vector<ArticleRecord> records = {resistor(), stockedArticle({.articleNumber = "2", .value1 = "abc"})};
    storeArticles(dir, records);
    terminal.type("xyz\r");
    terminal.check([this] {  // during the pause on the next search screen
        EXPECT_EQ(line(25), "   Artikel nicht gefunden...");
        EXPECT_EQ(line(1), "  Artikel  Zu/Ab-Gang");
        // The search reads on to the end of the file when nothing matches, so the shared record
        // buffer is left holding the last record.
        EXPECT_EQ(storedBytes(program.recordBuffer), storedBytes(stored(2)));
    });
    // Typed during the pause: the key stays waiting and begins the next text.
    terminal.type("abc\r");
    terminal.check([this] {
        EXPECT_EQ(line(5).substr(0, 5), "  2  ");
        EXPECT_EQ(neighbours(), std::vector<std::string>{"2"});  // record 1 is never listed above
    });
    terminal.press(keys::escape);
    book();
    ASSERT_EQ(next, Screen::ArticleMenu);

    // Nothing found, and back to the article menu: a new visit starts
    // without the notice of the old one.
    terminal.type("xyz\r");
    terminal.check([this] { EXPECT_EQ(line(25), "   Artikel nicht gefunden..."); });
    terminal.idle();  // the pause runs out
    terminal.type("\r");
    book();
    ASSERT_EQ(next, Screen::ArticleMenu);
    // The flag is still set after leaving, so the plain input prompt expected below shows that a
    // new visit does not take the notice over from it.
    EXPECT_TRUE(program.stockNotFound);
    terminal.check([this] { EXPECT_EQ(line(25), inputMessage); });
    terminal.type("\r");
    book();
    EXPECT_TRUE(terminal.scriptDone());
}

TEST_F(StockMovementTest, DamagedRecordEndsTheProgram) {
    struct Case {
        std::string keys;
        int damaged;
    };
    // In the first case the search for V4 has to pass record 2. In the second the search ends at
    // record 1, and the d after the three Enters asks for record 2.
    const Case cases[] = {
        {"V4\r", 2},          // met by the scan before the match
        {"V1\r\r\r\rd", 2},   // reached by moving on
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        std::vector<ArticleRecord> records = numberedArticles(4);
        records[static_cast<std::size_t>(c.damaged - 1)].tag = "    ";
        storeArticles(dir, records);
        terminal.type(c.keys);
        try {
            book();
            // Without this line a run that reads past the damaged record would end normally and
            // the test would pass.
            ADD_FAILURE() << "no end at the damaged record";
        } catch (const ProgramEnd& end) {
            EXPECT_THAT(end.what(), ::testing::StartsWith("StArti32.txt: Datensatz 2 ist besch"));
        }
        // The damaged record must stay in the file as it was, neither repaired nor overwritten.
        EXPECT_EQ(storedBytes(stored(2)), storedBytes(records[1]));
    }
}

TEST_F(StockMovementTest, ZFromTheMainMenu) {
    storeArticles(dir, {resistor()});
    terminal.type("z10k\r");
    terminal.check([this] { EXPECT_EQ(line(5).substr(0, 6), "  1001"); });
    terminal.type("4\r\r\rd");
    // The only record has no next one, so d saves 10 + 4 = 14 and returns to the search.
    terminal.check([this] { EXPECT_TRUE(onSearchScreen()); });
    runProgram();
    EXPECT_EQ(stored(1).quantity, 14);
    EXPECT_EQ(stored(1).changeDate, "24.06.06");
}

// Each saved change of a quantity is one journal line, in the order of the
// bookings; a booking of 0, and an article left with v or Esc, have none.
TEST_F(StockMovementTest, JournalLines) {
    storeArticles(dir, numberedArticles(4));
    // One visit covers all the bookings. Each d leads to the next record without a new search, so
    // records 2, 3 and 4 follow each other; v and j return to the search, where the next text is
    // typed.
    terminal.type("V2\r-3\r\r\rd");  // record 2: 2 - 3
    terminal.type("\r\r\rd");         // record 3: nothing booked, only the date
    terminal.type("15\r\r\rv");       // record 4: left unchanged
    terminal.type("V1\r7\r\r\rj");   // record 1: 1 + 7
    terminal.type("V4\r9");
    terminal.press(keys::escape);
    book();
    EXPECT_EQ(next, Screen::ArticleMenu);
    EXPECT_EQ(stored(3).changeDate, "24.06.06");
    // The three numbers after the article number are the old quantity, the change and the new
    // quantity: 2 - 3 = -1 and 1 + 7 = 8. Record 3 got a new date but no line.
    EXPECT_EQ(dir.read("StJourn.txt"),
              "\"24.06.2006\",\"14:30:05\",2,\"A2\",2,-3,-1,\"Zu- Abgang\"\r\n"
              "\"24.06.2006\",\"14:30:05\",1,\"A1\",1,7,8,\"Zu- Abgang\"\r\n");
}

// The journal line comes first: a journal that cannot be written keeps the
// booking from the article file.
TEST_F(StockMovementTest, NoBookingWithoutItsJournalLine) {
    const std::vector<ArticleRecord> records = numberedArticles(2);
    storeArticles(dir, records);
    // A directory under the journal's name cannot be opened for writing, which makes the booking
    // fail at that step.
    std::filesystem::create_directory(dir.file("StJourn.txt"));
    terminal.type("V1\r5\r\r\rd");
    // The screen is called directly here, not through the screen loop with its recovery, so the
    // failure reaches the test.
    EXPECT_THROW(book(), FileFailure);
    EXPECT_EQ(dir.read("StArti32.txt"), fileOf(records));
}

}  // namespace
