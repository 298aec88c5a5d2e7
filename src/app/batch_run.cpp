/*
 * Carries out a list run: it fills the part table, writes the report lists, adds the CSV and order
 * files if asked for, and names each file on out. The groups that writeReportLists returns also
 * feed runSheets, so all files rest on the same grouping. runSheets only builds texts and checks
 * targets; writeBatchLists writes them after finishLists.
 */
#include "app/batch_run.h"

#include "app/shell_text.h"
#include "bom/finishing.h"
#include "bom/report_run.h"
#include "exchange/run_sheets.h"
#include "platform/codepage.h"
#include "platform/dos_names.h"
#include "platform/replacement_file.h"

namespace {

// label is only a view, so it must refer to text that outlives the sheet, such as a literal.
struct RunSheet {
    std::string_view label;
    std::filesystem::path path;
    std::string text;
};

// NAME.csv and the order files beside the lists, under their base name.
std::vector<RunSheet> runSheets(const Program& program, const BatchCommand& command, const std::vector<RunGroup>& groups) {
    std::vector<RunSheet> sheets;
    if (!command.sheet && !command.orders) return sheets;
    // Where the shortfall list goes, under the name it has without "_4.TXT".
    const std::filesystem::path directory = reportListPaths(program).shortfall.parent_path();
    const std::string shortfall = reportListNames(program).shortfall;
    // Cuts seven characters by length, without looking at them: "BOARD_4.TXT" gives "BOARD".
    std::string stem = shortfall.substr(0, shortfall.size() - std::string_view("_4.TXT").size());
    // Drops a directory part with either separator. Without one, npos + 1 is 0 and nothing is
    // erased.
    stem.erase(0, stem.find_last_of("/\\") + 1);
    const auto beside = [&](const std::string& dosName) { return resolveDosPath(directory, dosName); };
    if (command.sheet) {
        std::filesystem::path path = beside(stem + ".csv");
        // A KiCad design may be a CSV of that very name: it is never written over.
        std::error_code unknown;
        // equivalent compares the files, not the spelling, so a link to the design is caught too.
        // If the sheet does not exist yet the answer is false, and the error lands in unknown
        // instead of being thrown.
        if (command.partListPath && std::filesystem::equivalent(path, program.workDir / *command.partListPath, unknown))
            path = beside(stem + "_Liste.csv");
        sheets.push_back({"Stückliste CSV: "_dos, path, bomSheetText(groups, program.orderFactor)});
    }
    if (command.orders)
        for (OrderFile& file : orderFiles(groups, program.orderFactor))
            sheets.push_back({"Bestellung:     ", beside(stem + "_" + file.supplierName + ".csv"), std::move(file.text)});
    // All targets are checked before the first sheet is written, so that one bad target does not
    // leave half a set.
    for (const RunSheet& sheet : sheets) checkReplaceable(sheet.path);
    return sheets;
}

}  // namespace

void writeBatchLists(BatchProgram& batch, const BatchCommand& command, std::ostream& out) {
    Program& program = batch.program;
    // A cut list is still worth writing, so this only warns, where bookPartList refuses.
    if (readBatchPartList(batch, command))
        warn(batch.err, "Nur die ersten 1900 Bauteile werden verarbeitet, die Liste hat mehr !");
    // Given, so the run never asks for it.
    program.orderFactor = command.orderFactor;
    const ReportListPaths paths = reportListPaths(program);
    ReportLists lists(paths);
    const std::vector<RunGroup> groups = writeReportLists(program, lists, RunDisplay::none);
    const std::vector<RunSheet> sheets = runSheets(program, command, groups);
    // Comes after runSheets, so a failure there ends the run before this step.
    finishLists(program, lists.lists);
    const std::pair<std::string_view, const std::filesystem::path*> written[] = {
        {"Bestückliste:  "_dos, &paths.placement},
        {"Bestell-Liste: ", &paths.order},
        {"Excel-Liste:   ", &paths.excel},
        {"Fehlteilliste: ", &paths.shortfall},
    };
    for (const auto& [label, path] : written) {
        say(out, label);
        out << shownPath(program, *path) << '\n';
    }
    for (const RunSheet& sheet : sheets) {
        // Each name is printed after its file is written, so after a failure out lists only the
        // sheets that were completed.
        replaceFile(sheet.path, sheet.text, Durability::Cached);
        say(out, sheet.label);
        out << shownPath(program, sheet.path) << '\n';
    }
}
