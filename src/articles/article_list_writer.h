#pragma once
// The three article lists, written line by line from the sorted intermediate
// file: "ArtiDru1.txt" (short list), "ArtiDru2.txt" (stock list with the
// total stock value) and "ArtiDru3.txt" (every field on one wide line).
// They are written in the DOS code page; the caller converts them.

#include <filesystem>
#include <string>

#include "articles/sort_line.h"
#include "console/text_file.h"
#include "platform/clock.h"

struct ArticleListPaths {
    std::filesystem::path shortList;
    std::filesystem::path stockList;
    std::filesystem::path fullList;
};

// Everything the lists keep while they are written. Creating it creates (or
// replaces) the three files.
struct ArticleListState {
    ArticleListState(const ArticleListPaths& paths, const Clock& listClock, std::string listDate, float pageLength);

    TextFileWriter shortList;
    TextFileWriter stockList;
    TextFileWriter fullList;
    const Clock& clock;  // the time of each header is taken when it is written
    std::string date;    // dd.mm.yyyy
    float linesPerPage;
    int pageLines = 0;   // article lines of lists 1 and 2 since their last header
    float total = 0;     // quantity x price1, summed in single precision
};

// The page headers of lists 1 and 2 and the header of list 3.
void startArticleLists(ArticleListState& lists);
// The article's line in each list; a full page then gets a form feed and new
// headers on lists 1 and 2 (list 3 has no pages).
void writeArticleEntry(ArticleListState& lists, const SortLine& article);
// The total line of list 2 and the closing page breaks; closes the files.
void finishArticleLists(ArticleListState& lists);
