// The screens and a second process on one article file: what a save writes
// when another program booked or appended while the screen showed a record,
// and that no screen holds the file while it waits for a key (the other
// process's exclusive lock would then not be had, and it would fail).

#include <gtest/gtest.h>

#include <functional>

#include "articles/article_form.h"
#include "articles/stock_movement.h"
#include "articles/stocked_article.h"
#include "bom/stock_booking.h"
#include "flows/article_flow_fixture.h"
#include "platform/codepage.h"
#include "support/other_process.h"

namespace {

ArticleRecord storedRecord(const ArticleFlow& flow, int n) {
    const std::string bytes = flow.articleFile();
    return decodeArticle(std::span<const char, articleRecordSize>(
        bytes.data() + static_cast<std::size_t>(n - 1) * articleRecordSize, articleRecordSize));
}

// Another program changes record n (or appends, n = 0) under its lock.
void changeElsewhere(const ArticleFlow& flow, int n, const std::function<void(ArticleRecord&)>& change) {
    const int code = inOtherProcess([&] {
        LockedArticleFile locked = openExistingArticleFile(flow.dir.path, LockMode::Exclusive);
        ArticleRecord record = blankArticle();
        if (n > 0) readArticle(locked.file, n, record);
        change(record);
        writeArticle(locked.file, n > 0 ? n : articleCount(locked.file) + 1, record);
    });
    EXPECT_EQ(code, 0) << "the other process could not change the file";
}

// abbuchen in another process: need pieces of record n out of stock.
void bookElsewhere(const ArticleFlow& flow, int n, float need) {
    const int code = inOtherProcess([&] {
        BookingPlan plan;
        plan.articles.push_back({n, need, storedRecord(flow, n), {}});
        bookPlan(flow.dir.path, plan, "abbuchen NETZ x3", fixedClock(2006, 6, 24, 14, 30, 0), "24.06.2006");
    });
    EXPECT_EQ(code, 0) << "the other process could not book";
}

TEST(SharedStock, StockMovementBooksOntoTheQuantityBookedMeanwhile) {
    ArticleFlow flow;
    toGermanDate(flow.program, flow.program.today);
    ArticleRecord resistor = stockedArticle({.articleNumber = "1001", .value1 = "10k", .price1 = 1.5f,
                                             .quantity = 100, .location = "A01", .changeDate = "14.02.06"});
    flow.store({resistor});
    flow.type("10k\r");
    // While the quantity field waits, another program books 3 out and
    // changes the storage place, which this user keeps.
    flow.check([&] {
        bookElsewhere(flow, 1, 3);
        changeElsewhere(flow, 1, [](ArticleRecord& record) { record.location = fitField("C9", 5); });
    });
    flow.type("10\r\r\rd");
    flow.check([&] {
        EXPECT_EQ(flow.status(), "   Bestand inzwischen ge\x84ndert (war 100, ist 97), jetzt 107  Weiter mit Taste");
        EXPECT_EQ(flow.cells(5, 25, 5), "  107");
    });
    try {
        bookStockMovement(flow.program);
    } catch (const ScriptExhausted&) {
    }
    const ArticleRecord after = storedRecord(flow, 1);
    EXPECT_EQ(after.quantity, 107);
    EXPECT_EQ(after.location, "C9   ");
    EXPECT_EQ(after.price1, 1.5f);
    EXPECT_EQ(after.changeDate, "24.06.06");
    EXPECT_EQ(flow.dir.read("StJourn.txt"),
              "\"24.06.2006\",\"14:30:00\",1,\"1001\",100,-3,97,\"abbuchen NETZ x3\"\r\n"
              "\"24.06.2006\",\"14:30:05\",1,\"1001\",97,10,107,\"Zu- Abgang\"\r\n");
}

TEST(SharedStock, StockMovementSaysNothingWhenTheQuantityStayedAsShown) {
    ArticleFlow flow;
    toGermanDate(flow.program, flow.program.today);
    flow.store({stockedArticle({.articleNumber = "1001", .value1 = "10k", .quantity = 100})});
    flow.type("10k\r");
    flow.check([&] { changeElsewhere(flow, 1, [](ArticleRecord& record) { record.price1 = 2; }); });
    flow.type("-1\r\r\rj");
    flow.check([&] { EXPECT_EQ(flow.status(), "   M\x94gliche Eingaben sind: Art.Nr., Best.Nr. oder Bauteil-Wert + RETURN"); });
    try {
        bookStockMovement(flow.program);
    } catch (const ScriptExhausted&) {
    }
    EXPECT_EQ(storedRecord(flow, 1).quantity, 99);
    EXPECT_EQ(storedRecord(flow, 1).price1, 2);  // passed with Enter: the other program's price stays
}

TEST(SharedStock, EntryFormWritesOnlyTheFieldsTheUserChanged) {
    ArticleFlow flow;
    flow.store({fullArticle("1001")});
    flow.openForm();
    flow.type("1001\r\r\r\r\r");  // the article, packages and values passed
    flow.press(keys::del);
    flow.type("Neu\r");
    flow.press(keys::f1);
    flow.check([&] {
        changeElsewhere(flow, 1, [](ArticleRecord& record) {
            record.quantity = 97;
            record.description2 = fitField("anders", 30);
            record.changeDate = "24.06.06";
        });
    });
    flow.type("j");
    flow.run();
    ArticleRecord expected = fullArticle("1001");
    expected.description1 = fitField("Neu", 30);
    expected.description2 = fitField("anders", 30);
    expected.quantity = 97;  // untouched on the form: never written back
    expected.changeDate = "24.06.06";
    EXPECT_EQ(flow.articleFile(), storedBytes(expected));
}

TEST(SharedStock, TwoAppendsKeepBothArticlesAndTheScreenNamesTheNumber) {
    ArticleFlow flow;
    flow.store({fullArticle("1001")});
    flow.openForm();
    flow.type("\r");  // a new article, proposed as record 2
    flow.check([&] { EXPECT_EQ(flow.cells(3, 50, 3), " 2 "); });
    flow.type("\r\r1k\r");
    flow.press(keys::f1);
    flow.check([&] {
        changeElsewhere(flow, 0, [](ArticleRecord& record) { record = fullArticle("2000"); });
    });
    flow.type("j");
    flow.check([&] { EXPECT_EQ(flow.status(), "   Als Satz 3 gespeichert (Satz 2 inzwischen belegt)  Weiter mit Taste"); });
    flow.type(" ");
    flow.run();
    const std::string file = flow.articleFile();
    ASSERT_EQ(file.size(), 3 * articleRecordSize);
    EXPECT_EQ(trimBlanks(storedRecord(flow, 2).articleNumber), "2000");
    EXPECT_EQ(trimBlanks(storedRecord(flow, 3).articleNumber), "1002");
    EXPECT_EQ(trimBlanks(storedRecord(flow, 3).value1), "1k");
}

}  // namespace
