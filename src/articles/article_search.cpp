#include "articles/article_search.h"

#include <span>

#include "articles/article_pieces.h"
#include "articles/field_search.h"
#include "console/frame.h"
#include "console/prompt.h"
#include "console/text_ops.h"
#include "console/text_writer.h"
#include "platform/codepage.h"

namespace {

// The first page ends after 18 results; the result that would be the 19th
// opens the next page, which then holds 19 in all, since the count starts
// again at 0 with that one.
constexpr int resultsBeforePageWait = 19;

struct ColumnTitle {
    int column;
    std::string_view title;
};

constexpr ColumnTitle columnTitles[] = {
    {11, "Wert"}, {24, "Gehäuse"_dos}, {36, "Menge"}, {43, "Preis"}, {50, "Lager"}, {57, "Artikelbezeichnung"},
};

// The stored fields at their full width: a text is found across the blanks
// that fill a field, but never across two fields.
bool holdsText(const char* record, std::string_view text) {
    return fieldHolds(record + storedField::value1, 14, text) || fieldHolds(record + storedField::description1, 30, text);
}

// Ends in column 76 and is not ended: the next result's article number no
// longer fits on the row and so begins the next one.
void printResultLine(TextConsole& console, const ArticleRecord& record) {
    printText(console, leftText(record.articleNumber, 10));
    tabTo(console, 11);
    printText(console, leftText(record.value1, 10));
    tabTo(console, 24);
    printText(console, leftText(record.package1, 10));
    printMasked(console, record.quantity, "######");
    printMasked(console, record.price1, "#####.##");
    tabTo(console, 52);
    printText(console, record.location);
    tabTo(console, 57);
    printText(console, leftText(record.description1, 20));
}

// The cleared screen with the red title row and the column titles on row 3.
void drawSearchHeader(TextConsole& console) {
    clearWithRedTitle(console, "  Artikel  Suchen");
    console.setColour(7, 0);
    for (const ColumnTitle& title : columnTitles) {
        console.moveTo(3, title.column);
        console.write(title.title);
    }
}

void startNextPage(TextConsole& console, const std::string& text) {
    waitForKey(console);
    drawSearchHeader(console);
    console.moveTo(3, 3);
    printText(console, text);
    endLine(console);
    console.moveTo(5, 1);
}

// One pass over the whole file. Afterwards the record buffer holds the last
// record, as it would after reading every record into it.
void listMatches(Program& program, const std::string& text) {
    TextConsole& console = program.console;
    ArticleFile file = openArticleFile(program.workDir);
    ArticlePieces pieces = readInPieces(file);
    const int count = articleCount(file);
    int results = 0;
    for (int r = 1; r <= count; ++r) {
        const char* stored = storedArticle(pieces, r);
        if (!hasStoredTag(stored)) {
            takeArticle(pieces, r, program.recordBuffer);
            endOnDamagedArticle(file, r);
        }
        if (!holdsText(stored, text)) continue;
        if (++results == resultsBeforePageWait) {
            startNextPage(console, text);
            results = 0;
        }
        printResultLine(console, decodeArticle(std::span<const char, articleRecordSize>(stored, articleRecordSize)));
    }
    if (count > 0) takeArticle(pieces, count, program.recordBuffer);
}

}  // namespace

Screen searchArticles(Program& program) {
    TextConsole& console = program.console;
    console.resetTextWindow();
    for (;;) {
        drawSearchHeader(console);
        showMessage(console, "Es wir bei Wert und bei Artikelbezeichnung gesucht!");
        console.moveTo(3, 3);
        const std::string text = promptText(console, "", PromptForm::NewLine);
        if (text.empty()) return Screen::ArticleMenu;
        console.moveTo(5, 1);
        listMatches(program, text);
        printText(console, "Ende der Artikel-Datei");
        endLine(console);
        waitForKey(console);
    }
}
