#pragma once
// The article lookup of the bill-of-materials run. A group (value, package)
// matches a record when value equals value1 or value2 and package equals
// package1 or package2, each record field without its trailing blanks
// (leading blanks stay), exact and case-sensitive; the first record in file
// order wins. The index answers every lookup exactly as a scan from record 1
// would, with one read of the file per run instead of one per group.

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "articles/article_file.h"
#include "articles/article_record.h"

struct ArticleMatch {
    int found = 0;                     // 1 when an article matched
    std::string matchedArticleNumber;  // its articleNumber without trailing blanks
    ArticleRecord record;              // the record buffer after the lookup; meaningless when found is 0
};

struct ArticleIndex {
    ArticleImage image;
    struct Slot {
        std::uint32_t hash = 0;
        std::uint32_t entry = 0;  // record << 2 | value field << 1 | package field; 0 = empty
    };
    std::vector<Slot> slots;  // open addressing, size a power of two
};

// Builds the index over all records of image (which it keeps).
ArticleIndex buildArticleIndex(ArticleImage image);

// Opens the article file in workDir (creating it when missing, as every
// lookup would), reads it whole, closes it and builds the index.
ArticleIndex loadArticleIndex(const std::filesystem::path& workDir);

// The number of the first record matching (value, package); 0 when none does
// or when value is empty.
int findArticleRecord(const ArticleIndex& index, std::string_view value, std::string_view package);

// The record a scan for (value, package) from record 1 ends on: the match,
// else the last record; 0 when the scan reads nothing (value empty, or no
// records), which leaves the record buffer as it was.
int recordAfterScan(const ArticleIndex& index, std::string_view value, std::string_view package);

// Looks a group up as the scan from record 1 does, leaving in buffer what the
// scan would have left there. An empty value is not looked up.
ArticleMatch findArticle(const ArticleIndex& index, std::string_view value, std::string_view package,
                         ArticleRecord& buffer);

// The plain scan through readArticle, record by record from 1: the behaviour
// the index reproduces.
ArticleMatch scanForArticle(ArticleFile& file, std::string_view value, std::string_view package,
                            ArticleRecord& buffer);
