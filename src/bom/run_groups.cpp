/*
 * Joins the parts of a table into groups of equal value and package and pairs each group with its
 * article. Planning runs over the whole table first and collects the lookup keys; then each group
 * is looked up, put through the "nb" rule and copied into a result of its own. That order matters,
 * because the rule overwrites the package in the part table.
 */
#include "bom/run_groups.h"

#include <functional>
#include <string_view>
#include <unordered_map>

#include "bom/group_lookup.h"
#include "console/text_ops.h"

namespace {

// The views point into the part table's strings, so the table must not change while a map with
// these keys is in use.
struct PartKey {
    std::string_view value;
    std::string_view package;
    bool operator==(const PartKey&) const = default;
};

struct PartKeyHash {
    std::size_t operator()(const PartKey& key) const {
        const std::size_t value = std::hash<std::string_view>{}(key.value);
        // The mixing is deliberately uneven: a plain xor would give 0 whenever value and package
        // are the same text.
        return value ^ (std::hash<std::string_view>{}(key.package) + 0x9E3779B97F4A7C15ull + (value << 6) + (value >> 2));
    }
};

}  // namespace

std::vector<PartGroup> planGroups(const PartTable& parts, std::vector<ArticleKey>& keys) {
    std::vector<PartGroup> groups;
    std::unordered_map<PartKey, std::size_t, PartKeyHash> groupOf;
    const auto partCount = static_cast<std::size_t>(parts.count);
    groups.reserve(partCount);
    keys.reserve(keys.size() + partCount);
    groupOf.reserve(partCount);
    for (int i = 1; i <= parts.count; ++i) {
        const PartEntry& part = parts.part(i);
        // groups.size() is the index the new group will get, so each successful insert must be
        // followed by exactly one push_back. Parts 1 and 3 with 10k/0805 and part 2 with 100n/0805
        // give group 0 with first 1 and further {3}, and group 1 with first 2.
        const auto [known, added] = groupOf.try_emplace(PartKey{part.value, part.package}, groups.size());
        if (!added) {
            groups[known->second].further.push_back(i);
            continue;
        }
        PartGroup group{i, {}, -1};
        if (!part.value.empty()) {
            group.key = static_cast<int>(keys.size());
            keys.push_back({part.value, part.package});
        }
        groups.push_back(std::move(group));
    }
    return groups;
}

bool notToBeFitted(const PartEntry& first) { return first.value.starts_with("nb"); }

// Only the first part's entry changes; joined parts keep their package. The test is
// case-sensitive.
void applyNotFittedRule(PartEntry& first, int& groupCount) {
    if (!notToBeFitted(first)) return;
    first.package = "------";
    groupCount = 0;
}

// Copies the package as it stands, so applyNotFittedRule has to run before.
RunGroup runGroupOf(const PartTable& parts, const PartGroup& group, int groupCount, ArticleMatch match) {
    const PartEntry& first = parts.part(group.first);
    RunGroup result;
    result.names.reserve(1 + group.further.size());
    result.names.push_back(trimBlanks(first.name));
    for (const int j : group.further) result.names.push_back(trimBlanks(parts.part(j).name));
    result.value = first.value;
    result.package = first.package;
    result.groupCount = groupCount;
    result.notFitted = notToBeFitted(first);
    result.match = std::move(match);
    return result;
}

std::vector<RunGroup> findRunGroups(Program& program, ArticleFile* heldFile) {
    GroupLookup lookup{program.workDir, {}, {}, heldFile};
    const std::vector<PartGroup> groups = planGroups(program.parts, lookup.keys);
    std::vector<RunGroup> found;
    found.reserve(groups.size());
    for (const PartGroup& group : groups) {
        int groupCount = 1 + static_cast<int>(group.further.size());
        ArticleMatch match = lookUpGroup(lookup, group.key, program.recordBuffer);
        applyNotFittedRule(program.parts.part(group.first), groupCount);
        found.push_back(runGroupOf(program.parts, group, groupCount, std::move(match)));
    }
    return found;
}
