#pragma once
// The article lookup of a report run. Looking every group up by a scan from
// record 1 reads the article file once per group; this reads it once for all
// groups of the run, in file order, and gives each group the record its scan
// would have stopped at: the first whose value1 or value2 equals the group's
// value and whose package1 or package2 equals its package, each field without
// its trailing blanks (leading blanks kept), exact and case-sensitive. Only a
// small window of the file is in memory at a time.

#include <filesystem>
#include <string>
#include <vector>

#include "articles/article_file.h"

struct GroupKey {
    std::string value;  // a group with an empty value is never looked up
    std::string package;
};

struct GroupArticles {
    int recordCount = 0;                // whole records in the file
    std::vector<int> matchRecord;       // per key: the first matching record, 0 when none
    std::vector<ArticleBytes> matches;  // per key: that record as stored
    ArticleBytes lastRecord{};          // the record an unmatched scan ends on (recordCount > 0)
};

// Opens the article file in workDir as every scan does (created empty when
// missing), reads it once and closes it.
GroupArticles findGroupArticles(const std::filesystem::path& workDir, const std::vector<GroupKey>& keys);
