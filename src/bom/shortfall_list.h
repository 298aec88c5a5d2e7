#pragma once
// The shortfall list of a run (NAME_4.TXT): what is missing in stock for the
// boards of the order factor, supplier by supplier with the price of what is
// missing, and the parts that have no article. It is written in Windows-1252
// from the start, so it never passes through "Ansi.TXT".
//
// Every line keeps to fixed columns within 80 characters, so the file reads
// on a screen and imports into a spreadsheet as fixed-width text:
//
//   columns  1-13 article number, 15-29 order number, 31-42 value,
//            44-49 need, 51-56 stock, 58-63 missing, 65-71 unit price,
//            73-80 price of what is missing;
//   parts without an article: 1-29 part names (continued on further lines),
//            31-42 value, 44-49 need, 51-64 package.

#include <string>
#include <vector>

#include "bom/run_group.h"

struct ShortfallInputs {
    std::string reportHeader;
    std::string exportLine;
    float linesPerPage = 0;
    float orderFactor = 1;
};

// The list's bytes. An article matched by several groups (through its second
// value or package) is one line with the need of all of them. Groups not to
// be fitted ("nb") are left out.
std::string shortfallListText(const ShortfallInputs& inputs, const std::vector<RunGroup>& groups);
