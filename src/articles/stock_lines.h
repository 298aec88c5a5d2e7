#pragma once
// What the stock movement shows of its records: the neighbour list from row
// 9 down and the record line on rows 5 and 6.

#include "articles/article_file.h"
#include "console/text_console.h"

// Up to four records above the current one (never record 1) and up to nine
// below it, the current one green. Below record r, record r + k is listed
// only when the file holds at least k + 2 records, so the list below record
// 1 never reaches the last record of the file. The current record is taken
// from current; the others are read from the file, which shows them as
// last written.
void drawNeighbours(TextConsole& console, ArticleFile& file, int r, const ArticleRecord& current);

// Row 5 from column 3 cleared, then the record's fields placed on rows 5 and 6.
void drawRecordLine(TextConsole& console, const ArticleRecord& record);
