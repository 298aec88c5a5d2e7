/*
 * Turns the part table into the texts of four lists and puts them in their places. runReport
 * checks the target files, has writeReportLists build the texts and passes them to finishLists.
 * The placement, order and Excel texts grow side by side in one ReportState, group by group; the
 * shortfall list is made afterwards from the groups that writeGroups returns. An orderFactor of 0
 * means that the number of boards is still to be asked.
 */
#include "bom/report_run.h"

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "bom/finishing.h"
#include "bom/group_lookup.h"
#include "bom/run_groups.h"
#include "bom/shortfall_list.h"
#include "bom/source_choice.h"
#include "platform/dos_names.h"
#include "console/frame.h"
#include "console/prompt.h"
#include "console/text_ops.h"
#include "platform/codepage.h"

namespace {

constexpr int progressTop = 9;
constexpr int progressBottom = 22;

// The dashes stand on rows 8 and 23, just outside the text window of rows 9 to 22.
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

void echoJoinedPart(TextConsole& console, const PartEntry& part) {
    console.moveTo(16, 6);
    printText(console, " Bauteil: " + part.name);
}

// Marks and names the parts joined to the group's first part.
void collectGroup(Program& program, ReportState& state, const PartGroup& group, bool echo) {
    for (const int j : group.further) {
        PartEntry& joined = program.parts.part(j);
        joined.handled = 1;
        appendGroupName(state, joined);
        if (echo) echoJoinedPart(program.console, joined);
    }
}

std::vector<RunGroup> writeGroups(Program& program, ReportState& state, RunDisplay display) {
    const bool echo = display == RunDisplay::screen && program.settings.hideProgress != "J";
    GroupLookup lookup{program.workDir, {}, {}, nullptr};
    // Also fills lookup.keys, which must be complete before the first lookUpGroup, because that
    // call searches for all keys at once.
    const std::vector<PartGroup> groups = planGroups(program.parts, lookup.keys);
    std::vector<RunGroup> written;
    written.reserve(groups.size());
    for (const PartGroup& group : groups) {
        PartEntry& first = program.parts.part(group.first);
        startGroupLine(state, first);
        collectGroup(program, state, group, echo);
        // The first part is not in further, so a group with two further parts counts 3.
        int groupCount = 1 + static_cast<int>(group.further.size());
        ArticleMatch match = lookUpGroup(lookup, group.key, program.recordBuffer);
        applyNotFittedRule(first, groupCount);
        finishGroupLine(state, first, groupCount, match);
        writeOrderEntry(state, first, groupCount, program.orderFactor, match);
        // match is moved away here, so the calls that read it have to come before.
        written.push_back(runGroupOf(program.parts, group, groupCount, std::move(match)));
    }
    return written;
}

}  // namespace

ReportListNames reportListNames(const Program& program) {
    // A list named NETZTEIL gives the base NETZTE, so that NETZTE_1 keeps to the 8 characters of a
    // DOS name.
    const std::string base = listBaseName(program.parts.sourceName);
    const std::string stem = (program.parts.listDirectory.empty() ? program.settings.sourcePath : std::string()) + base;
    return {stem + "_1.TXT", stem + "_2.TXT", stem + "_3.TXT", stem + "_4.TXT"};
}

ReportListPaths reportListPaths(const Program& program) {
    const ReportListNames names = reportListNames(program);
    const std::filesystem::path& beside = program.parts.listDirectory;
    // Must make the same choice as reportListNames: names that carry sourcePath go through
    // programPath, bare names are looked for in listDirectory.
    const auto path = [&](const std::string& name) {
        return beside.empty() ? programPath(program, name) : resolveDosPath(beside, name);
    };
    return {path(names.placement), path(names.order), path(names.excel), path(names.shortfall)};
}

void askOrderFactor(Program& program) {
    TextConsole& console = program.console;
    const float answer = promptNumber(console, "      Bestell-Faktor ", PromptForm::QuestionMark);
    program.orderFactor = answer;
    // orderFactor must not stay 0, which would count as not asked; the 1 is also printed to show
    // what was assumed.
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
        // search refers to the program's settings, so the switch stays on after this run.
        search = "J";
    }
}

// The order placement, order, excel, shortfall is the one writeReportLists relies on when it fills
// lists 0 to 3 by index.
ReportLists::ReportLists(const ReportListPaths& paths)
    : lists{PendingList(paths.placement), PendingList(paths.order), PendingList(paths.excel),
            PendingList(paths.shortfall, ListCharset::windows)} {}

std::vector<RunGroup> writeReportLists(Program& program, ReportLists& lists, RunDisplay display) {
    // Without a screen the placement list is not mirrored.
    ReportInputs inputs{program.settings.reportHeader, program.parts.exportLine, program.settings.linesPerPage};
    ReportState state = display == RunDisplay::screen ? ReportState(program.console, std::move(inputs))
                                                      : ReportState(std::move(inputs));
    // Marks left by a run that broke off would otherwise still stand in the table.
    clearHandledMarks(program.parts);
    writePlacementHeader(state);
    writeOrderHeader(state);
    writeExcelHeader(state);
    // Has to be settled before writeGroups, whose order entries take the factor.
    if (program.orderFactor == 0) askOrderFactor(program);
    std::vector<RunGroup> groups = writeGroups(program, state, display);
    writeListEnds(state, program.orderFactor);
    clearHandledMarks(program.parts);
    lists.lists[0].text = std::move(state.placementList.text);
    lists.lists[1].text = std::move(state.orderList.text);
    lists.lists[2].text = std::move(state.excelList.text);
    // The header values are taken from program again, since inputs was moved into state.
    lists.lists[3].text = shortfallListText(
        {program.settings.reportHeader, program.parts.exportLine, program.settings.linesPerPage, program.orderFactor},
        groups);
    return groups;
}

void runReport(Program& program) {
    TextConsole& console = program.console;
    drawProgressWindow(console);
    // The lists are only checked now and written once the run is through: a
    // run that fails, or is broken off, leaves the lists of the last run.
    ReportLists lists(reportListPaths(program));
    writeReportLists(program, lists, RunDisplay::screen);
    // Row 23 lies below the window, so the window is lifted before the message goes there.
    console.resetTextWindow();
    console.moveTo(23, 5);
    console.write("  Stückliste erstellt !  "_dos);
    waitForKey(console);
    // The list files are replaced only here, after the key press; until then the new texts exist
    // in memory alone.
    finishLists(program, lists.lists);
}
