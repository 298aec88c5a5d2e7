#include "app/batch_run.h"

#include "app/shell_text.h"
#include "bom/finishing.h"
#include "bom/report_run.h"
#include "platform/codepage.h"

void writeBatchLists(BatchProgram& batch, const BatchCommand& command, std::ostream& out) {
    Program& program = batch.program;
    if (readBatchPartList(batch, command))
        warn(batch.err, "Nur die ersten 1900 Bauteile werden verarbeitet, die Liste hat mehr !");
    // Given, so the run never asks for it.
    program.orderFactor = command.orderFactor;
    const ReportListPaths paths = reportListPaths(program);
    ReportLists lists(paths);
    writeReportLists(program, lists, RunDisplay::none);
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
}
