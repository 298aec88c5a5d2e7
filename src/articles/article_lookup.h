#pragma once
// The article lookup of the bill-of-materials run. A group (value, package)
// matches a record when value equals value1 or value2 and package equals
// package1 or package2, each record field without its trailing blanks
// (leading blanks stay, so such a field never matches), exact and
// case-sensitive; the tag is not checked. The first record in file order
// wins, and every lookup leaves in the record buffer what a scan from record
// 1 would leave: the match, else the last record.

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "articles/article_file.h"
#include "articles/article_record.h"

struct ArticleMatch {
    int found = 0;                     // 1 when an article matched
    int recordNumber = 0;              // the matched record's number; 0 when none matched
    std::string matchedArticleNumber;  // its articleNumber without trailing blanks
    ArticleBytes stored{};             // the matched record as stored (viewArticle); meaningless when found is 0
};

struct ArticleKey {
    std::string value;  // an empty value is never looked up
    std::string package;
};

// What the scans of many keys find, taken from one pass over the file.
struct FirstMatches {
    int recordCount = 0;                // whole records in the file
    std::vector<int> matchRecord;       // per key: its first matching record, 0 when none
    std::vector<ArticleBytes> matches;  // per key: that record as stored
    ArticleBytes lastRecord{};          // the record an unmatched scan ends on (recordCount > 0)
};

// Opens the article file in workDir as every scan does (created empty when
// missing) and reads it once, in file order, in pieces of about 128 KiB,
// so that memory stays small at any file size; stops early once every key
// has its record. Reads under a shared lock; closes the file.
FirstMatches findFirstMatches(const std::filesystem::path& workDir, const std::vector<ArticleKey>& keys);
// The same in a file that is open already, as it holds its records now (its
// lock, if it needs one, is the caller's).
FirstMatches findFirstMatches(ArticleFile& file, const std::vector<ArticleKey>& keys);
