#pragma once
// The report run: the second half of a bill-of-materials run. Joins equal
// parts (same value, same package) into groups in the order of their first
// appearance, looks each group up in the article file and writes the three
// lists next to the part list.

#include <filesystem>
#include <string>

#include "app/program.h"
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
// being the typed name cut to 6 characters when it has 7 or more.
struct ReportListNames {
    std::string placement;
    std::string order;
    std::string excel;
};
ReportListNames reportListNames(const Program& program);

// Where those names are found (without regard to letter case) or created.
struct ReportListPaths {
    std::filesystem::path placement;
    std::filesystem::path order;
    std::filesystem::path excel;
};
ReportListPaths reportListPaths(const Program& program);
