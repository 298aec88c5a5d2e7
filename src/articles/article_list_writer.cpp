#include "articles/article_list_writer.h"

#include <string_view>
#include <utility>

#include "console/codepage.h"
#include "console/text_writer.h"

namespace {

// A text cut to its first count characters, at its column.
void textAt(TextWriter out, int column, std::string_view text, std::size_t count = std::string_view::npos) {
    tabTo(out, column);
    printText(out, text.substr(0, count));
}

void maskedAt(TextWriter out, int column, float value, std::string_view mask) {
    tabTo(out, column);
    printMasked(out, value, mask);
}

void formFeedLine(TextWriter out) {
    printText(out, "\f");
    endLine(out);
}

// Date and time (hh:mm) of the moment the header is written.
std::string stamp(const ArticleListState& lists) { return lists.date + " " + systemTime(lists.clock).substr(0, 5); }

void writeShortListHeader(ArticleListState& lists) {
    const TextWriter out = lists.shortList;
    textAt(out, 5, "Art.Nr.");
    textAt(out, 14, "Gehäuse"_dos);
    textAt(out, 24, "Wert");
    textAt(out, 36, "L-Ort");
    textAt(out, 48, "Art.Bez.");
    textAt(out, 64, stamp(lists));
    endLine(out);
    endLine(out);
    lists.pageLines = 0;
}

void writeStockListHeader(ArticleListState& lists) {
    const TextWriter out = lists.stockList;
    textAt(out, 5, "Art.Nr.");
    textAt(out, 14, "Gehäuse"_dos);
    textAt(out, 24, "Wert");
    textAt(out, 35, "Menge Preis");
    textAt(out, 47, "L-Ort");
    textAt(out, 53, "Lieferant");
    textAt(out, 64, stamp(lists));
    endLine(out);
    endLine(out);
}

void writeFullListHeader(ArticleListState& lists) {
    const TextWriter out = lists.fullList;
    printText(out, "Erstellt am: " + stamp(lists));
    endLine(out);
    endLine(out);
    struct Title {
        int column;
        std::string_view text;
    };
    static constexpr Title titles[] = {
        {1, "Artikel Nr."},  {14, "Gehäuse 1"_dos}, {29, "Wert 1"},
        {44, "Menge"},       {50, "L-Ort."},        {56, "Artikelbezeichnung 1"},
        {87, "Artikelbezeichnung 2"},               {116, "B-Preis"},
        {124, "Lieferant 1"}, {140, "Best-Nr. 1"},  {156, "Preis1"},
        {164, "Lieferant 2"}, {180, "Best-Nr. 2"},  {197, "Preis2"},
        {204, "Lieferant 3"}, {220, "Best-Nr. 3"},  {236, "Preis3"},
        {244, "RZahl"},       {251, "Änderung"_dos},
    };
    for (const Title& title : titles) textAt(out, title.column, title.text);
    endLine(out);
}

void writeShortListLine(TextWriter out, const SortLine& a) {
    textAt(out, 5, a.articleNumber, 8);
    textAt(out, 14, a.package1, 9);
    textAt(out, 24, a.value1, 10);
    textAt(out, 36, a.location, 5);
    textAt(out, 48, a.description1, 30);
    endLine(out);
}

void writeStockListLine(TextWriter out, const SortLine& a) {
    textAt(out, 5, a.articleNumber, 8);
    textAt(out, 14, a.package1, 9);
    textAt(out, 24, a.value1, 10);
    maskedAt(out, 35, a.quantity, "#####");
    maskedAt(out, 41, a.price1, "###.##");
    textAt(out, 49, a.location, 4);
    textAt(out, 53, a.supplier1, 10);
    textAt(out, 64, a.orderNumber1, 15);
    endLine(out);
}

void writeFullListLine(TextWriter out, const SortLine& a) {
    textAt(out, 1, a.articleNumber, 13);
    textAt(out, 14, a.package1, 14);
    textAt(out, 29, a.value1, 14);
    maskedAt(out, 44, a.quantity, "#####");
    textAt(out, 50, a.location, 5);
    textAt(out, 56, a.description1, 30);
    textAt(out, 87, a.description2, 30);
    maskedAt(out, 118, a.assemblyPrice, "##.##");
    textAt(out, 124, a.supplier1, 15);
    textAt(out, 140, a.orderNumber1, 15);
    maskedAt(out, 156, a.price1, "###.##");
    textAt(out, 164, a.supplier2, 15);
    textAt(out, 180, a.orderNumber2, 15);
    maskedAt(out, 197, a.price2, "###.##");
    textAt(out, 204, a.supplier3, 15);
    textAt(out, 220, a.orderNumber3, 15);
    maskedAt(out, 236, a.price3, "###.##");
    maskedAt(out, 244, a.rZahl, "###.##");
    textAt(out, 251, a.changeDate, 8);
    endLine(out);
}

}  // namespace

ArticleListState::ArticleListState(const ArticleListPaths& paths, const Clock& listClock, std::string listDate,
                                   float pageLength)
    : shortList(paths.shortList), stockList(paths.stockList), fullList(paths.fullList), clock(listClock),
      date(std::move(listDate)), linesPerPage(pageLength) {}

void startArticleLists(ArticleListState& lists) {
    writeShortListHeader(lists);
    writeStockListHeader(lists);
    writeFullListHeader(lists);
    lists.total = 0;
}

void writeArticleEntry(ArticleListState& lists, const SortLine& article) {
    writeShortListLine(lists.shortList, article);
    writeStockListLine(lists.stockList, article);
    writeFullListLine(lists.fullList, article);
    lists.total += article.quantity * article.price1;
    ++lists.pageLines;
    if (static_cast<float>(lists.pageLines) >= lists.linesPerPage) {
        formFeedLine(lists.shortList);
        formFeedLine(lists.stockList);
        writeShortListHeader(lists);
        writeStockListHeader(lists);
    }
}

void finishArticleLists(ArticleListState& lists) {
    const TextWriter stock = lists.stockList;
    endLine(stock);
    textAt(stock, 10, "Gesamt-Artikel-Wert :");
    maskedAt(stock, 36, lists.total, "#######.##");
    endLine(stock);
    formFeedLine(lists.shortList);
    formFeedLine(stock);
    lists.shortList.close();
    lists.stockList.close();
    lists.fullList.close();
}
