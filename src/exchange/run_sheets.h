#pragma once
// The CSV forms of a bill-of-materials run: the whole bill of materials
// (NAME.csv) and, from its shortfall, one order file per supplier
// (NAME_<supplier>.csv) in the "part number, quantity" form that
// distributors' web shops take as a cart upload.

#include <string>
#include <string_view>
#include <vector>

#include "bom/run_group.h"

// One row per group in list order: the quantity for the order factor, the
// references, value, package, and of the article its number, description,
// supplier, order number, unit price, the price of the quantity, the stock
// and what is missing. An article that several groups match shows what is
// missing of it once, with its first group, as the shortfall list counts it.
std::string bomSheetText(const std::vector<RunGroup>& groups, float orderFactor);

struct OrderFile {
    std::string supplierName;  // CP437, part of the file name: safe for one
    std::string text;          // the CSV bytes
};

// The order files of the run's shortfall, suppliers in the order of the
// shortfall list; the articles without a supplier in one of their own.
std::vector<OrderFile> orderFiles(const std::vector<RunGroup>& groups, float orderFactor);

// A supplier's name as part of a file name (CP437): letters, digits,
// umlauts, '-' and '.' kept, every other run of characters one '_'.
std::string fileNamePart(std::string_view dosName);
