#pragma once
// Taking the parts of a run out of stock: every matched group's article
// loses the group's count times the order factor, and gets today as its
// change date. An article that several groups matched is booked once, with
// the need of all of them. The journal lines of all changes go to disk in one
// piece before the first record is written, and only changed records are
// written.

#include <filesystem>
#include <string>
#include <vector>

#include "articles/article_file.h"
#include "bom/run_group.h"
#include "platform/clock.h"

struct ArticleBooking {
    int recordNumber = 0;
    float need = 0;                       // pieces to take out
    ArticleRecord article;                // as the run's lookup read it
    std::vector<const RunGroup*> groups;  // the groups that need it, in list order
};

struct BookingPlan {
    std::vector<ArticleBooking> articles;        // in the order of their first groups
    std::vector<const RunGroup*> withoutArticle;  // groups to be fitted that matched no article
};

// What the run's groups take out of stock. Groups not to be fitted, and
// articles whose need comes to 0, are left out. A negative factor puts the
// parts back (a negative need).
BookingPlan planBooking(const std::vector<RunGroup>& groups, float orderFactor);

struct BookedArticle {
    const ArticleBooking* booking = nullptr;  // its entry in the plan
    int recordNumber = 0;
    std::string articleNumber;  // without trailing blanks
    float oldQuantity = 0;
    float newQuantity = 0;
};

// Books the plan into file, which the caller holds under an exclusive lock
// from before its run read the file: every record is read again, the journal
// lines of all changes ("abbuchen NAME xF" as source) go to disk in one
// write, then the records with their new quantities and changeDate (dd.mm.yy
// of today, dd.mm.yyyy), flushed once after the last. Each article enters
// booked when its record is written. Every failure is a FileFailure: before
// the journal block nothing is booked (and the journal is as it was); after
// it, the journal has a line for every planned change and booked tells which
// records were written.
void bookPlan(ArticleFile& file, const BookingPlan& plan, const std::string& source, const Clock& clock,
              const std::string& today, std::vector<BookedArticle>& booked);

// The same on the article file of workDir, locked for the booking.
std::vector<BookedArticle> bookPlan(const std::filesystem::path& workDir, const BookingPlan& plan,
                                    const std::string& source, const Clock& clock, const std::string& today);

// The journal's source of a booking, "abbuchen NAME x3", or of one put
// back, "zurück NAME x3".
std::string bookingSource(const std::string& partListName, float orderFactor, bool putBack = false);
