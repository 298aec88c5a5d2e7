#pragma once
// A group of a finished report run as the work after the three lists needs
// it (the shortfall list, the stock booking): its parts, how many of them
// are fitted, and the article it matched.

#include <string>
#include <vector>

#include "articles/article_lookup.h"

struct RunGroup {
    std::vector<std::string> names;  // the part names without blanks, in list order
    std::string value;
    std::string package;             // as listed: "------" for a group not to be fitted
    int groupCount = 0;              // parts per board; 0 for a group not to be fitted
    bool notFitted = false;          // its value begins with "nb"
    ArticleMatch match;
};
