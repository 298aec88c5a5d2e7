#pragma once
// The article lookup of a report run, group by group. Looking every group up
// by a scan from record 1 would read the article file once per group; this
// reads it once, when the first group with a value is looked up (a run
// without one leaves the file alone, as its scans would), and answers every
// group with what its own scan would give, the record buffer included.

#include <filesystem>
#include <optional>
#include <vector>

#include "articles/article_lookup.h"

struct GroupLookup {
    std::filesystem::path workDir;
    std::vector<ArticleKey> keys;  // one per group with a value, in the order of the groups
    std::optional<FirstMatches> found;
    ArticleFile* heldFile = nullptr;  // the file a booking holds locked for its run; else workDir's is opened
};

// The match of the group with keys[key]; key -1 stands for a group with an
// empty value, which is not looked up. Leaves in buffer what the scan leaves.
ArticleMatch lookUpGroup(GroupLookup& lookup, int key, ArticleRecord& buffer);
