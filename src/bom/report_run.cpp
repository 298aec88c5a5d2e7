#include "bom/report_run.h"

#include <array>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "bom/finishing.h"
#include "bom/group_lookup.h"
#include "console/codepage.h"
#include "console/frame.h"
#include "console/prompt.h"
#include "console/text_ops.h"

namespace {

constexpr int progressTop = 9;
constexpr int progressBottom = 22;

void drawProgressWindow(TextConsole& console) {
    console.setColour(7, 0);
    const std::string dashes(screenColumns, '-');
    console.moveTo(progressTop - 1, 1);
    console.write(dashes);
    console.moveTo(progressBottom + 1, 1);
    console.write(dashes);
    console.setTextWindow(progressTop, progressBottom);
    console.clear();
}

void clearHandledMarks(PartTable& parts) {
    for (int i = 1; i <= parts.count; ++i) parts.part(i).handled = 0;
}

struct Group {
    int first = 0;             // part number of the group's first part
    std::vector<int> further;  // the parts joined to it, in list order
    int key = -1;              // its value and package among the looked-up keys; -1 for an empty value
};

struct PartKey {
    std::string_view value;
    std::string_view package;
    bool operator==(const PartKey&) const = default;
};

struct PartKeyHash {
    std::size_t operator()(const PartKey& key) const {
        const std::size_t value = std::hash<std::string_view>{}(key.value);
        return value ^ (std::hash<std::string_view>{}(key.package) + 0x9E3779B97F4A7C15ull + (value << 6) + (value >> 2));
    }
};

// Every part joins the group of the first part with the same value and
// package, and groups come in the order of their first parts: what comparing
// each unhandled part with every later one gives, found through a hash of the
// exact texts. The keys of the groups with a value are collected for the
// article lookup.
std::vector<Group> planGroups(const PartTable& parts, std::vector<ArticleKey>& keys) {
    std::vector<Group> groups;
    std::unordered_map<PartKey, std::size_t, PartKeyHash> groupOf;
    groupOf.reserve(static_cast<std::size_t>(parts.count));
    for (int i = 1; i <= parts.count; ++i) {
        const PartEntry& part = parts.part(i);
        const auto [known, added] = groupOf.try_emplace(PartKey{part.value, part.package}, groups.size());
        if (!added) {
            groups[known->second].further.push_back(i);
            continue;
        }
        Group group{i, {}, -1};
        if (!part.value.empty()) {
            group.key = static_cast<int>(keys.size());
            keys.push_back({part.value, part.package});
        }
        groups.push_back(std::move(group));
    }
    return groups;
}

void echoJoinedPart(TextConsole& console, const PartEntry& part) {
    console.moveTo(16, 6);
    printText(console, " Bauteil: " + part.name);
}

// Marks and names the parts joined to the group's first part.
void collectGroup(Program& program, ReportState& state, const Group& group) {
    const bool echo = program.settings.hideProgress != "J";
    for (const int j : group.further) {
        PartEntry& joined = program.parts.part(j);
        joined.handled = 1;
        appendGroupName(state, joined);
        if (echo) echoJoinedPart(program.console, joined);
    }
}

// Parts whose value begins with "nb" are not fitted: listed with the package
// "------" and the quantity 0, after the lookup has used the package as read.
void applyNotFittedRule(PartEntry& first, int& groupCount) {
    if (!first.value.starts_with("nb")) return;
    first.package = "------";
    groupCount = 0;
}

void writeGroups(Program& program, ReportState& state) {
    GroupLookup lookup{program.workDir, {}, {}, {}};
    const std::vector<Group> groups = planGroups(program.parts, lookup.keys);
    for (const Group& group : groups) {
        PartEntry& first = program.parts.part(group.first);
        startGroupLine(state, first);
        collectGroup(program, state, group);
        int groupCount = 1 + static_cast<int>(group.further.size());
        const ArticleMatch match = lookUpGroup(lookup, group.key, program.recordBuffer);
        applyNotFittedRule(first, groupCount);
        finishGroupLine(state, first, groupCount, match);
        writeOrderEntry(state, first, groupCount, program.orderFactor, match);
    }
}

}  // namespace

ReportListNames reportListNames(const Program& program) {
    const std::string& typed = program.parts.sourceName;
    const std::string base = typed.size() >= 7 ? typed.substr(0, 6) : typed;
    const std::string stem = program.settings.sourcePath + base;
    return {stem + "_1.TXT", stem + "_2.TXT", stem + "_3.TXT"};
}

ReportListPaths reportListPaths(const Program& program) {
    const ReportListNames names = reportListNames(program);
    return {programPath(program, names.placement), programPath(program, names.order),
            programPath(program, names.excel)};
}

void askOrderFactor(Program& program) {
    TextConsole& console = program.console;
    const float answer = promptNumber(console, "      Bestell-Faktor ", PromptForm::QuestionMark);
    program.orderFactor = answer;
    if (answer == 0) {
        program.orderFactor = 1;
        printText(console, " 1");
        endLine(console);
    }
    std::string& search = program.settings.articleNumberSearch;
    if (search != "J") {
        endLine(console);
        endLine(console);
        for (std::string_view warning :
             {" ACHTUNG !    Die Artikel-Nummern Suche ist nicht  J !"_dos,
              " Da eine Ausgabe des Stücklisten-Types ST3 keinen Sinn machen würde,"_dos,
              " wird sie auf J gestellt."_dos}) {
            printText(console, warning);
            endLine(console);
        }
        search = "J";
    }
}

void runReport(Program& program) {
    TextConsole& console = program.console;
    drawProgressWindow(console);
    const ReportListPaths paths = reportListPaths(program);
    // The lists are only checked now and written once the run is through: a
    // run that fails, or is broken off, leaves the lists of the last run.
    std::array<PendingList, 3> lists{PendingList(paths.placement), PendingList(paths.order),
                                     PendingList(paths.excel)};
    {
        ReportState state(console,
                          {program.settings.reportHeader, program.parts.exportLine, program.settings.linesPerPage});
        clearHandledMarks(program.parts);
        writePlacementHeader(state);
        writeOrderHeader(state);
        writeExcelHeader(state);
        if (program.orderFactor == 0) askOrderFactor(program);
        writeGroups(program, state);
        writeListEnds(state, program.orderFactor);
        lists[0].dosText = std::move(state.placementList.text);
        lists[1].dosText = std::move(state.orderList.text);
        lists[2].dosText = std::move(state.excelList.text);
    }
    console.resetTextWindow();
    clearHandledMarks(program.parts);
    console.moveTo(23, 5);
    console.write("  Stückliste erstellt !  "_dos);
    waitForKey(console);
    // The lists are written in the DOS code page; the finished lists carry
    // Windows-1252 for the programs they are imported into.
    finishLists(program, lists);
}
