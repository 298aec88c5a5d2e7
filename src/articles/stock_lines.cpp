/*
 * Draws the two views of article records that the stock movement shows: a list around the current
 * record, and that record's own fields. The list works out which record numbers fit and gives each
 * the next row; neighbours are read from the file one at a time, while the current record comes
 * from the caller.
 */
#include "articles/stock_lines.h"

#include <algorithm>

#include "console/format.h"
#include "console/text_ops.h"
#include "console/text_writer.h"

namespace {

constexpr int firstNeighbourRow = 9;
constexpr int neighboursAbove = 4;
constexpr int neighboursBelow = 9;

void drawNeighbourLine(TextConsole& console, int row, const ArticleRecord& record) {
    console.moveTo(row, 3);
    printText(console, leftText(record.articleNumber, 10));
    tabTo(console, 13);
    printText(console, leftText(record.value1, 10));
    tabTo(console, 24);
    printMasked(console, record.quantity, "######");
    printMasked(console, record.price1, "#####.##");
    tabTo(console, 42);
    printText(console, record.location);
    tabTo(console, 47);
    printText(console, leftText(record.description1, 30));
}

// Takes no lock; bookFromFirstArticle holds a shared one while the whole list is drawn.
void drawStoredNeighbour(TextConsole& console, int row, ArticleFile& file, int n) {
    ArticleRecord neighbour;
    readArticle(file, n, neighbour);
    drawNeighbourLine(console, row, neighbour);
}

void placeText(TextConsole& console, int row, int column, std::string_view text) {
    console.moveTo(row, column);
    printText(console, text);
}

}  // namespace

void drawNeighbours(TextConsole& console, ArticleFile& file, int r, const ArticleRecord& current) {
    const int count = articleCount(file);
    int row = firstNeighbourRow;
    console.setColour(7, 0);
    // With r = 3 only record 2 stands above, so the current one lands on row 10; with r = 20,
    // records 16 to 19 fill rows 9 to 12.
    for (int n = std::max(2, r - neighboursAbove); n < r; ++n) drawStoredNeighbour(console, row++, file, n);
    console.setColour(2, 0);
    drawNeighbourLine(console, row++, current);
    console.setColour(7, 0);
    // In a file of 5 records k stops at 3: record 1 is followed by 2 to 4, record 2 by 3 to 5.
    for (int k = 1; k <= neighboursBelow && k + 2 <= count && r + k <= count; ++k)
        drawStoredNeighbour(console, row++, file, r + k);
}

void drawRecordLine(TextConsole& console, const ArticleRecord& record) {
    console.setColour(7, 0);
    placeText(console, 5, 3, std::string(70, ' '));
    placeText(console, 5, 3, trimBlanks(record.articleNumber, Trim::Right));
    placeText(console, 5, 13, trimBlanks(record.value1, Trim::Right));
    // editBooking overwrites quantity, price and place at these same columns and masks, so change
    // them together.
    console.moveTo(5, 25);
    printMasked(console, record.quantity, "#####");
    console.moveTo(5, 32);
    printMasked(console, record.price1, "###.##");
    placeText(console, 5, 40, record.location);
    placeText(console, 5, 47, leftText(record.description1, 19));
    placeText(console, 5, 72, record.changeDate);
    // Row 6 is not cleared here; bookFromFirstArticle blanks it beforehand.
    placeText(console, 6, 47, leftText(record.supplier1, 10));
}
