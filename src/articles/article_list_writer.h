#pragma once
// The three article lists, written line by line from the sorted intermediate
// file: "ArtiDru1.txt" (short list), "ArtiDru2.txt" (stock list with the
// total stock value) and "ArtiDru3.txt" (every field on one wide line).
// They are written in the DOS code page and converted to the Windows one as
// they grow, beside their final names; the caller puts them in their places.

#include <array>
#include <filesystem>
#include <string>
#include <string_view>

#include "articles/sort_line.h"
#include "bom/finishing.h"
#include "platform/clock.h"

struct ArticleListPaths {
    std::filesystem::path shortList;
    std::filesystem::path stockList;
    std::filesystem::path fullList;
};

// Everything the lists keep while they are written. Creating it checks that
// the three files can be written; a list that cannot fails here.
struct ArticleListState {
    ArticleListState(const ArticleListPaths& paths, const Clock& listClock, std::string listDate, float pageLength);

    ConvertingList shortList;
    ConvertingList stockList;
    ConvertingList fullList;
    const Clock& clock;  // the time of each header is taken when it is written
    std::string date;    // dd.mm.yyyy
    float linesPerPage;
    int pageLines = 0;   // article lines of lists 1 and 2 since their last header
    float total = 0;     // quantity x price1, summed in single precision
    std::array<std::string, 13> windowsTexts;  // room for an article's texts in the Windows character set
    using NumberText = std::array<char, 24>;
    std::array<NumberText, 6> numberTexts;     // room for an article's numbers through their masks
};

// The page headers of lists 1 and 2 and the header of list 3.
void startArticleLists(ArticleListState& lists);
// The article's line in each list; a full page then gets a form feed and new
// headers on lists 1 and 2 (list 3 has no pages).
void writeArticleEntry(ArticleListState& lists, const SortLine& article);
// writeArticleEntry for the article of one whole line of the sorted file
// (CR LF included), as a reader of the file delivers it: split in place, or,
// when a text holds a quote or code 0, read on its own (the file at
// sortedPath, which its failures name). A Ctrl-Z inside a text is a
// character of it.
void writeArticleLine(ArticleListState& lists, std::string_view line, const std::filesystem::path& sortedPath);
// The total line of list 2 and the closing page breaks; the lists are complete.
void finishArticleLists(ArticleListState& lists);
