#pragma once
// The report run: the second half of a bill-of-materials run. Joins equal
// parts (same value, same package) into groups in the order of their first
// appearance, looks each group up in the article file and writes the three
// lists, and the shortfall list, next to the part list.

#include <array>
#include <filesystem>
#include <string>

#include "app/program.h"
#include "bom/finishing.h"
#include "bom/report_writer.h"

// The whole run, from the progress window to the converted lists; the main
// menu comes next.
void runReport(Program& program);

// The number of boards, asked in the progress window: nothing or 0 means one
// board. A run always looks articles up, so a switched-off article-number
// search is switched on with a warning.
void askOrderFactor(Program& program);

// The DOS names of the three lists of the part list the user chose:
// sourcePath + base name + "_1.TXT" / "_2.TXT" / "_3.TXT", the base name
// being the part list's name cut to 6 characters when it has 7 or 8 (see
// listBaseName); without sourcePath when the lists go beside a design
// outside the source directory.
struct ReportListNames {
    std::string placement;
    std::string order;
    std::string excel;
    std::string shortfall;  // "_4.TXT", the shortfall list
};
ReportListNames reportListNames(const Program& program);

// Where those names are found (without regard to letter case) or created.
struct ReportListPaths {
    std::filesystem::path placement;
    std::filesystem::path order;
    std::filesystem::path excel;
    std::filesystem::path shortfall;
};
ReportListPaths reportListPaths(const Program& program);

// The four lists of a run, checked when the run starts: the three lists of
// the DOS program and the shortfall list.
struct ReportLists {
    explicit ReportLists(const ReportListPaths& paths);
    std::array<PendingList, 4> lists;
};

// Whether a run is seen: on the screen, with the progress window and the
// echo of joined parts, or by a command without one.
enum class RunDisplay { screen, none };

// The work a run does on the screen and without one: the lists' texts from
// the part table, with the order factor asked in the progress window when it
// is 0. The part table's marks are left at 0.
void writeReportLists(Program& program, ReportLists& lists, RunDisplay display);
