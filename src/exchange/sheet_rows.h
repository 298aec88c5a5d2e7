#pragma once
// A sheet as its readers hand it on: row by row, so that a long sheet is
// never held whole.

#include <functional>
#include <string>
#include <vector>

struct SheetCell {
    std::string text;     // UTF-8; for a number cell its value as a decimal with a point
    bool number = false;  // a number cell of a workbook (a CSV has none)
};

using SheetRow = std::vector<SheetCell>;  // by column, from the first; a missing cell is empty

// Takes each row with its number in the sheet (the header row is 1).
using RowTaker = std::function<void(int rowNumber, const SheetRow& row)>;
