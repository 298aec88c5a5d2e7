#pragma once
// A record of the article file as a row of the CSV form: its record number,
// then every field in column order, texts quoted, CR LF at the end. The
// export writes its rows with it, and the import knows a row it wrote by it.

#include <cstddef>
#include <span>

#include "articles/article_record.h"
#include "exchange/article_columns.h"
#include "exchange/sheet_number.h"
#include "exchange/sheet_text.h"

// The most a record's row takes: every text byte three UTF-8 bytes and its
// quotes, every number and separator.
inline constexpr std::size_t articleCsvRowLimit = cellTextLimit(articleRecordSize) + 8 * articleColumns.size() + numberTextLimit * 8;

// Record n's row written at at, which has room for articleCsvRowLimit bytes;
// returns the position after it.
char* writeArticleCsvRow(char* at, int n, std::span<const char, articleRecordSize> stored);
