#pragma once
// stueckliste import DATEI [--probe]: a sheet (.xlsx, or CSV) read back into
// the article file. Every row is checked before anything is written; with a
// problem nothing is written. Otherwise the new file is written beside the
// old one and renamed over it, under the article file's lock, after the
// journal lines of every quantity that changes.

#include <filesystem>
#include <ostream>
#include <string>

#include "exchange/csv_form.h"
#include "exchange/sheet_rows.h"
#include "platform/clock.h"

struct ImportRequest {
    std::string file;    // as given, relative to the working directory
    bool probe = false;  // show what would change, write nothing
};

// 0 when done (or nothing to do), 1 when a row is refused or a file fails.
// What changes goes to out, the problems to err; texts are UTF-8.
int importArticles(const std::filesystem::path& workDir, const ImportRequest& request, const Clock& clock,
                   std::ostream& out, std::ostream& err);

// The rows of the sheet file at path: a workbook when it is a zip archive,
// otherwise CSV (whose rows recognise may take as they stand, see
// RowRecogniser). Failures are FileFailures.
void readSheetRows(const std::filesystem::path& path, const RowTaker& take, const RowRecogniser& recognise = {});
