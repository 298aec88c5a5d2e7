#pragma once
// Reading the first sheet of a workbook (.xlsx, as written here or saved by
// Calc or Excel): its cells with the texts of the shared string table and
// inline strings, and number cells as their decimals. The zip container is
// read with libzip, its small parts with pugixml, the sheet and the string
// table in pieces.

#include <filesystem>

#include "exchange/sheet_rows.h"

// Hands each row of the first sheet on in order. A file that is no
// workbook is a FileFailure.
void readWorkbookRows(const std::filesystem::path& path, const RowTaker& take);
