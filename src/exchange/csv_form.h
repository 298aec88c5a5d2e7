#pragma once
// The CSV form of the spreadsheet files: UTF-8 with a byte-order mark, ';'
// between fields, CR LF, RFC 4180 quoting with every text quoted, numbers
// with a decimal comma. Read back are also the forms spreadsheet programs
// save: ';', ',' or tab between fields (found from the header row), UTF-8
// with or without the mark, or Windows-1252 when the file is no UTF-8.

#include <filesystem>
#include <string>
#include <string_view>

#include "exchange/sheet_rows.h"

inline constexpr std::string_view byteOrderMark = "\xEF\xBB\xBF";

// A row of the CSV form being built: fields appended, then ended.
struct CsvLine {
    std::string text;
    bool first = true;

    void addText(std::string_view utf8);
    void addNumber(float value);
    void addRaw(std::string_view field);
    // Ends the row with CR LF; the next field begins a new one.
    void end();
};

// Reads the file's rows in order. A failure to read is a FileFailure.
void readCsvRows(const std::filesystem::path& path, const RowTaker& take);

// The same from bytes in memory.
void readCsvBytes(std::string_view bytes, const RowTaker& take);
