#pragma once
// The CSV form of the spreadsheet files: UTF-8 with a byte-order mark, ';'
// between fields, CR LF, RFC 4180 quoting with every text quoted, numbers
// with a decimal comma. Read back are also the forms spreadsheet programs
// save: ';', ',' or tab between fields (found from the header row), UTF-8
// with or without the mark, or Windows-1252 when the file is no UTF-8.

#include <cstddef>
#include <filesystem>
#include <functional>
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

// Asked at the start of each row of a UTF-8 sheet with ';' between fields,
// with the bytes from there to the end of those read so far: the length of
// the row they start with when the taker knows it as it stands and has taken
// it whole, or 0 to have it split into cells and handed on as usual.
using RowRecogniser = std::function<std::size_t(int rowNumber, std::string_view bytes)>;

// Reads the file's rows in order. A failure to read is a FileFailure.
void readCsvRows(const std::filesystem::path& path, const RowTaker& take, const RowRecogniser& recognise = {});

// The same from bytes in memory.
void readCsvBytes(std::string_view bytes, const RowTaker& take, const RowRecogniser& recognise = {});
