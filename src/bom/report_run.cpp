#include "bom/report_run.h"

#include <optional>
#include <string>

#include "articles/article_index.h"
#include "bom/finishing.h"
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

// The article file is read once per run, when the first group is looked up:
// a scan opens it (creating it when missing) only for a group that has a
// value, so a run without such a group leaves it alone.
struct RunLookup {
    std::optional<ArticleIndex> index;
};

ArticleMatch lookUpGroup(Program& program, RunLookup& lookup, const PartEntry& first) {
    if (first.value.empty()) return {};
    if (!lookup.index) lookup.index = loadArticleIndex(program.workDir);
    return findArticle(*lookup.index, first.value, first.package, program.recordBuffer);
}

void echoJoinedPart(TextConsole& console, const PartEntry& part) {
    console.moveTo(16, 6);
    printText(console, " Bauteil: " + part.name);
}

bool sameGroup(const PartEntry& a, const PartEntry& b) { return a.value == b.value && a.package == b.package; }

// Joins every later unhandled part equal to part i to its group and returns
// the group's size.
int collectGroup(Program& program, ReportState& state, int i) {
    PartTable& parts = program.parts;
    const PartEntry& first = parts.part(i);
    const bool echo = program.settings.hideProgress != "J";
    int groupCount = 1;
    for (int j = i + 1; j <= parts.count; ++j) {
        PartEntry& candidate = parts.part(j);
        if (candidate.handled == 1 || !sameGroup(candidate, first)) continue;
        ++groupCount;
        candidate.handled = 1;
        appendGroupName(state, candidate);
        if (echo) echoJoinedPart(program.console, candidate);
    }
    return groupCount;
}

// Parts whose value begins with "nb" are not fitted: listed with the package
// "------" and the quantity 0, after the lookup has used the package as read.
void applyNotFittedRule(PartEntry& first, int& groupCount) {
    if (!first.value.starts_with("nb")) return;
    first.package = "------";
    groupCount = 0;
}

void writeGroups(Program& program, ReportState& state) {
    PartTable& parts = program.parts;
    RunLookup lookup;
    for (int i = 1; i <= parts.count; ++i) {
        PartEntry& first = parts.part(i);
        if (first.handled == 1) continue;
        startGroupLine(state, first);
        int groupCount = collectGroup(program, state, i);
        const ArticleMatch match = lookUpGroup(program, lookup, first);
        applyNotFittedRule(first, groupCount);
        finishGroupLine(state, first, groupCount, match);
        writeOrderEntry(state, first, groupCount, program.orderFactor, match);
    }
}

// The lists are written in the DOS code page; the finished lists carry
// Windows-1252 for the programs they are imported into.
void convertLists(Program& program, const ReportListNames& names) {
    oemToAnsiFile(program, names.placement);
    oemToAnsiFile(program, names.order);
    oemToAnsiFile(program, names.excel);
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
    const ReportListNames names = reportListNames(program);
    {
        ReportState state(reportListPaths(program), console,
                          {program.settings.reportHeader, program.parts.exportLine, program.settings.linesPerPage});
        clearHandledMarks(program.parts);
        writePlacementHeader(state);
        writeOrderHeader(state);
        writeExcelHeader(state);
        if (program.orderFactor == 0) askOrderFactor(program);
        writeGroups(program, state);
        writeListEnds(state, program.orderFactor);
    }
    console.resetTextWindow();
    clearHandledMarks(program.parts);
    console.moveTo(23, 5);
    console.write("  Stückliste erstellt !  "_dos);
    waitForKey(console);
    convertLists(program, names);
}
