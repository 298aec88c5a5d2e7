// The stock booking of `abbuchen`: a run of 50, 400 and 1900 articles out
// of a file of 10,000 records, booked as it is now (the journal block in one
// write, flushed, then the records, flushed once: two flushes per run)
// against the same booking with a flush after every journal line and every
// record (two per article, as before). Both under the article file's
// exclusive lock; the journal is removed after each run. The last column
// is what one taking and giving back of a lock costs, which every scan and
// every save pays once.
//
// Usage: stock_booking_bench [articles per run ...]   (default: 50 400 1900)

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "articles/article_file.h"
#include "articles/stock_journal.h"
#include "bom/stock_booking.h"
#include "console/text_ops.h"

#include "bench_support.h"

namespace fs = std::filesystem;

namespace {

constexpr int fileRecords = 10'000;

ArticleRecord stockArticle(int r) {
    ArticleRecord record = blankArticle();
    record.tag = "ST29";
    record.articleNumber = fitField(std::to_string(r), 13);
    record.value1 = fitField(std::to_string(r) + "k", 14);
    record.quantity = 100'000;
    return record;
}

BookingPlan planOf(int articles) {
    BookingPlan plan;
    for (int n = 1; n <= articles; ++n) plan.articles.push_back({n * (fileRecords / articles), 1, stockArticle(n), {}});
    return plan;
}

// The booking with a flush per journal line and per record.
void bookFlushingEach(const fs::path& workDir, const BookingPlan& plan, const Clock& clock) {
    LockedArticleFile locked = openExistingArticleFile(workDir, LockMode::Exclusive);
    StockJournal journal(workDir);
    for (const ArticleBooking& booking : plan.articles) {
        ArticleRecord record;
        readArticle(locked.file, booking.recordNumber, record);
        JournalEntry entry{.recordNumber = booking.recordNumber, .articleNumber = record.articleNumber,
                           .oldQuantity = record.quantity, .change = -booking.need,
                           .newQuantity = record.quantity - booking.need, .source = "abbuchen BENCH x1"};
        stampEntry(entry, clock);
        appendEntry(journal, entry);
        record.quantity = entry.newQuantity;
        writeArticle(locked.file, booking.recordNumber, record);
    }
}

double lockMicroseconds(const fs::path& workDir) {
    ArticleFile file = openArticleFile(workDir);
    constexpr int rounds = 10'000;
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < rounds; ++i) {
        const FileLock lock = lockArticleFile(file, LockMode::Shared);
    }
    return bench::secondsSince(start) * 1e6 / rounds;
}

}  // namespace

int main(int argc, char** argv) {
    return bench::runBench("stock_booking_bench", [&] {
        const bench::ScratchDirectory scratch("booking-bench");
        const fs::path file = scratch.path / "StArti32.txt";
        const fs::path journal = scratch.path / "StJourn.txt";
        bench::writeArticleFile(file, fileRecords, stockArticle);
        const Clock clock;
        std::printf("a booking run in a file of %d records; best of several runs each\n", fileRecords);
        std::printf("%10s %12s %14s %7s %10s\n", "articles", "2 flushes ms", "2 per art. ms", "ratio", "lock us");
        for (const int articles : bench::recordCounts(argc, argv, {50, 400, 1900})) {
            const BookingPlan plan = planOf(articles);
            const int repetitions = articles >= 1000 ? 3 : 7;
            double whole = 1e9, each = 1e9;
            for (int i = 0; i < repetitions; ++i) {
                bench::keepBest(whole, [&] { bookPlan(scratch.path, plan, "abbuchen BENCH x1", clock, "24.06.2006"); });
                fs::remove(journal);
                bench::keepBest(each, [&] { bookFlushingEach(scratch.path, plan, clock); });
                fs::remove(journal);
            }
            std::printf("%10d %12.2f %14.2f %7.1f %10.2f\n", articles, whole * 1e3, each * 1e3, each / whole,
                        lockMicroseconds(scratch.path));
            std::fflush(stdout);
        }
    });
}
