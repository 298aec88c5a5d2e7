#pragma once
// The groups of a report run: equal parts (the same value and the same
// package) joined in the order of their first parts, each looked up in the
// article file.

#include <vector>

#include "app/program.h"
#include "articles/article_lookup.h"
#include "bom/part_table.h"
#include "bom/run_group.h"

struct PartGroup {
    int first = 0;             // part number of the group's first part
    std::vector<int> further;  // the parts joined to it, in list order
    int key = -1;              // its value and package among the looked-up keys; -1 for an empty value
};

// Every part joins the group of the first part with the same value and
// package, and groups come in the order of their first parts: what comparing
// each unhandled part with every later one gives. The keys of the groups
// with a value are added to keys, for the article lookup.
std::vector<PartGroup> planGroups(const PartTable& parts, std::vector<ArticleKey>& keys);

// Parts whose value begins with "nb" are not fitted: listed with the package
// "------" and the quantity 0, after the lookup has used the package as read.
bool notToBeFitted(const PartEntry& first);
void applyNotFittedRule(PartEntry& first, int& groupCount);

// The group as the work after the lists takes it.
RunGroup runGroupOf(const PartTable& parts, const PartGroup& group, int groupCount, ArticleMatch match);

// The groups of program.parts with their articles, as a run finds them, for
// work that writes no lists (the stock booking). Applies the "nb" rule to
// the part table as a run does. A heldFile is read instead of opening the
// article file (a booking holds it locked from its first read to its last write).
std::vector<RunGroup> findRunGroups(Program& program, ArticleFile* heldFile = nullptr);
