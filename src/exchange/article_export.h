#pragma once
// stueckliste export [DATEI]: every record of the article file as one row
// of a sheet, in file order, under a header row of the column names.

#include <filesystem>
#include <optional>
#include <ostream>
#include <string>

enum class SheetForm { workbook, csv };

inline constexpr std::string_view standardExportName = "StArti32.xlsx";
inline constexpr std::string_view standardOutput = "-";

// The form a file name asks for by its extension (letter case ignored):
// ".xlsx" a workbook, ".csv" and "-" (standard output) CSV; none otherwise.
std::optional<SheetForm> sheetFormOf(const std::string& name);

// Writes the sheet of the article file in workDir to target (relative to
// workDir; "-" is stdout), holding the article file shared while it reads.
// Returns the number of records. Failures are FileFailures.
int exportArticles(const std::filesystem::path& workDir, const std::string& target, std::ostream& stdoutStream);
