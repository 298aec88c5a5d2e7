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

// An article that is short, with the need of every group it matched.
struct Shortage {
    const RunGroup* first;  // the first group that matched the article
    float need = 0;
};

struct ShortfallSupplier {
    std::string name;  // "" for the articles without a first supplier
    std::vector<const Shortage*> shortages;
};

// The articles whose stock is below the need, each once, in the order their
// first groups stand in the run; groups not to be fitted are left out.
std::vector<Shortage> findShortages(const std::vector<RunGroup>& groups, float orderFactor);

// Suppliers (the first supplier of each article, without blanks around it)
// in the order of their first shortage; the articles without a supplier last.
std::vector<ShortfallSupplier> shortagesBySupplier(const std::vector<Shortage>& shortages);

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
