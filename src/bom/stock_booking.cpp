/*
 * Turns the matched groups of a run into stock changes in two stages. planBooking only adds up
 * needs in memory; bookPlan then works out every new quantity before it touches the journal, and
 * writes the records last. The plan points into the groups and the booked entries point into the
 * plan, so the groups must outlive the plan and the plan must outlive the result.
 */
#include "bom/stock_booking.h"

#include <unordered_map>

#include "articles/article_file.h"
#include "articles/stock_journal.h"
#include "console/format.h"
#include "console/text_ops.h"
#include "platform/codepage.h"

BookingPlan planBooking(const std::vector<RunGroup>& groups, float orderFactor) {
    BookingPlan plan;
    std::unordered_map<int, std::size_t> bookingOf;
    for (const RunGroup& group : groups) {
        if (group.notFitted) continue;
        if (group.match.found != 1) {
            plan.withoutArticle.push_back(&group);
            continue;
        }
        // The map holds positions in plan.articles, not references, because the vector may move
        // its elements as it grows. With factor 4, groups of 2 and 3 pieces for the same record
        // share one entry with a need of 20.
        const auto [known, added] = bookingOf.try_emplace(group.match.recordNumber, plan.articles.size());
        if (added) plan.articles.push_back({group.match.recordNumber, 0, decodeArticle(group.match.stored), {}});
        ArticleBooking& booking = plan.articles[known->second];
        booking.need += static_cast<float>(group.groupCount) * orderFactor;
        booking.groups.push_back(&group);
    }
    // Erasing shifts the positions held in bookingOf, so it has to wait until the last group is
    // added.
    std::erase_if(plan.articles, [](const ArticleBooking& booking) { return booking.need == 0; });
    return plan;
}

void bookPlan(ArticleFile& file, const BookingPlan& plan, const std::string& source, const Clock& clock,
              const std::string& today, std::vector<BookedArticle>& booked) {
    if (plan.articles.empty()) return;
    // Drops the century: "24.12.2025" gives "24.12." and "25".
    const std::string changeDate = today.substr(0, 6) + today.substr(8, 2);
    struct Change {
        const ArticleBooking* booking;
        ArticleRecord record;
        float oldQuantity;
    };
    // Collecting all changes first means that a record that can't be read ends the booking before
    // anything is written.
    std::vector<Change> changes;
    std::vector<JournalEntry> entries;
    for (const ArticleBooking& booking : plan.articles) {
        ArticleRecord record;
        readArticle(file, booking.recordNumber, record);
        const float oldQuantity = record.quantity;
        // Nothing stops at zero: 5 in stock with a need of 8 gives -3, and a negative need adds to
        // the stock.
        record.quantity = oldQuantity - booking.need;
        // A need too small to move a quantity this large changes nothing.
        if (record.quantity == oldQuantity) continue;
        record.changeDate = changeDate;
        JournalEntry entry{.recordNumber = booking.recordNumber,
                           .articleNumber = record.articleNumber,
                           .oldQuantity = oldQuantity,
                           .change = -booking.need,
                           .newQuantity = record.quantity,
                           .source = source};
        stampEntry(entry, clock);
        entries.push_back(std::move(entry));
        changes.push_back({&booking, std::move(record), oldQuantity});
    }
    if (changes.empty()) return;
    StockJournal journal(file.path.parent_path());
    appendEntries(journal, entries);
    for (const Change& change : changes) {
        const int n = change.booking->recordNumber;
        writeArticle(file, n, change.record, ArticleFlush::later);
        // Entered only after the write returned, so when a later write throws, the caller's list
        // still names the records already written.
        booked.push_back({change.booking, n, trimBlanks(change.record.articleNumber, Trim::Right), change.oldQuantity,
                          change.record.quantity});
    }
    flushArticleFile(file);
}

std::vector<BookedArticle> bookPlan(const std::filesystem::path& workDir, const BookingPlan& plan,
                                    const std::string& source, const Clock& clock, const std::string& today) {
    std::vector<BookedArticle> booked;
    if (plan.articles.empty()) return booked;
    // The lock is held until the function returns, so it covers both the fresh reading and the
    // writing.
    LockedArticleFile locked = openExistingArticleFile(workDir, LockMode::Exclusive);
    bookPlan(locked.file, plan, source, clock, today, booked);
    return booked;
}

std::string bookingSource(const std::string& partListName, float orderFactor, bool putBack) {
    const std::string factor = formatNumber(orderFactor);
    // Cuts the blank formatNumber puts before a positive number, so " 3" becomes "x3"; a minus
    // sign would stay.
    return (putBack ? std::string("zurück "_dos) : std::string("abbuchen ")) + partListName + " x" +
           factor.substr(factor.front() == ' ' ? 1 : 0);
}
