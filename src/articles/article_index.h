#pragma once
// The article lookup of the bill-of-materials run. A group (value, package)
// matches a record when value equals value1 or value2 and package equals
// package1 or package2, each record field without its trailing blanks
// (leading blanks stay), exact and case-sensitive; the first record in file
// order wins. The index answers every lookup exactly as a scan from record 1
// would, with one read of the file per run instead of one per group.
//
// A run builds it once for the (value, package) pairs of its parts; a key it
// was not built for is still answered right, by a scan of the records held in
// memory.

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

// A (value, package) pair that a run will look up.
struct ArticleKey {
    std::string value;
    std::string package;
};

// What one pass over every record found for the keys a run asked for. Only
// those keys are kept, so the table stays small and the pass touches each
// record once: a run costs parts + articles, not parts x articles.
struct ArticleIndex {
    struct Wanted {
        ArticleKey key;
        std::uint64_t hash = 0;
        int record = 0;  // the first matching record, 0 for none
    };
    ArticleImage image;
    std::vector<Wanted> wanted;
    std::vector<std::uint32_t> slots;         // open addressing: position in wanted + 1, 0 = empty
    std::vector<std::uint64_t> valueFilter;   // bits of the wanted values, to pass over most records at once
};

// One pass over all records of image (which the index keeps) for the keys in
// wanted (duplicates and empty values are fine).
ArticleIndex buildArticleIndex(ArticleImage image, const std::vector<ArticleKey>& wanted);

// Opens the article file in workDir (creating it when missing, as every
// lookup would), reads it whole, closes it and builds the index.
ArticleIndex loadArticleIndex(const std::filesystem::path& workDir, const std::vector<ArticleKey>& wanted);

// The number of the first record matching (value, package); 0 when none does
// or when value is empty. A key the index was not built for is answered too,
// by a scan of the records in memory.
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
