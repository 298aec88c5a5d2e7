#pragma once
// Taking the parts of a run out of stock: every matched group's article
// loses the group's count times the order factor, and gets today as its
// change date. An article that several groups matched is booked once, with
// the need of all of them. Each change is journaled before its record is
// written, and only changed records are written.

#include <filesystem>
#include <string>
#include <vector>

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
// articles whose need comes to 0, are left out.
BookingPlan planBooking(const std::vector<RunGroup>& groups, float orderFactor);

struct BookedArticle {
    const ArticleBooking* booking = nullptr;  // its entry in the plan
    int recordNumber = 0;
    std::string articleNumber;  // without trailing blanks
    float oldQuantity = 0;
    float newQuantity = 0;
};

// Books the plan into the article file of workDir: per article the record
// is read again, its journal line ("abbuchen NAME xF" as source) goes to
// disk, then the record with the new quantity and changeDate (dd.mm.yy of
// today, dd.mm.yyyy). Every failure is a FileFailure; what was booked before
// it stays booked and journaled.
std::vector<BookedArticle> bookPlan(const std::filesystem::path& workDir, const BookingPlan& plan,
                                    const std::string& source, const Clock& clock, const std::string& today);

// The journal's source of a booking: "abbuchen NAME x3".
std::string bookingSource(const std::string& partListName, float orderFactor);
