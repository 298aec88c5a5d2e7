#include "articles/article_list_writer.h"

#include <iterator>
#include <optional>
#include <span>
#include <string_view>
#include <tuple>
#include <utility>

#include "console/codepage.h"
#include "console/field_reader.h"
#include "console/text_writer.h"

namespace {

// A text cut to its first count characters, at its column.
void textAt(LineBuilder& out, int column, std::string_view text, std::size_t count = std::string_view::npos) {
    out.tabTo(column);
    out.text(text.substr(0, count));
}

void maskedAt(LineBuilder& out, int column, float value, std::string_view mask) {
    out.tabTo(column);
    out.masked(value, mask);
}

void formFeedLine(TextBuffer& list) {
    LineBuilder out(list);
    out.text("\f");
    out.endLine();
}

// Date and time (hh:mm) of the moment the header is written.
std::string stamp(const ArticleListState& lists) { return lists.date + " " + systemTime(lists.clock).substr(0, 5); }

void writeShortListHeader(ArticleListState& lists) {
    LineBuilder out(lists.shortList.dosText);
    textAt(out, 5, "Art.Nr.");
    textAt(out, 14, "Gehäuse"_dos);
    textAt(out, 24, "Wert");
    textAt(out, 36, "L-Ort");
    textAt(out, 48, "Art.Bez.");
    textAt(out, 64, stamp(lists));
    out.endLine();
    out.endLine();
    lists.pageLines = 0;
}

void writeStockListHeader(ArticleListState& lists) {
    LineBuilder out(lists.stockList.dosText);
    textAt(out, 5, "Art.Nr.");
    textAt(out, 14, "Gehäuse"_dos);
    textAt(out, 24, "Wert");
    textAt(out, 35, "Menge Preis");
    textAt(out, 47, "L-Ort");
    textAt(out, 53, "Lieferant");
    textAt(out, 64, stamp(lists));
    out.endLine();
    out.endLine();
}

void writeFullListHeader(ArticleListState& lists) {
    LineBuilder out(lists.fullList.dosText);
    out.text("Erstellt am: " + stamp(lists));
    out.endLine();
    out.endLine();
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
    out.endLine();
}

// The texts of an article that the lists show, with its numbers, in the
// code page of the side they are written to.
struct ListedArticle {
    std::string_view articleNumber, package1, value1, location, description1, description2, supplier1,
        orderNumber1, supplier2, orderNumber2, supplier3, orderNumber3, changeDate;
    float quantity, price1, assemblyPrice, price2, price3, rZahl;
};

using ListedText = std::string_view ListedArticle::*;
using StoredText = std::string_view SortLine::*;
constexpr std::pair<ListedText, StoredText> listedTexts[] = {
    {&ListedArticle::articleNumber, &SortLine::articleNumber}, {&ListedArticle::package1, &SortLine::package1},
    {&ListedArticle::value1, &SortLine::value1},               {&ListedArticle::location, &SortLine::location},
    {&ListedArticle::description1, &SortLine::description1},   {&ListedArticle::description2, &SortLine::description2},
    {&ListedArticle::supplier1, &SortLine::supplier1},         {&ListedArticle::orderNumber1, &SortLine::orderNumber1},
    {&ListedArticle::supplier2, &SortLine::supplier2},         {&ListedArticle::orderNumber2, &SortLine::orderNumber2},
    {&ListedArticle::supplier3, &SortLine::supplier3},         {&ListedArticle::orderNumber3, &SortLine::orderNumber3},
    {&ListedArticle::changeDate, &SortLine::changeDate},
};
static_assert(std::size(listedTexts) == std::tuple_size_v<decltype(ArticleListState::windowsTexts)>);

ListedArticle dosArticle(const SortLine& a) {
    ListedArticle listed{};
    for (const auto& [listedText, storedText] : listedTexts) listed.*listedText = a.*storedText;
    listed.quantity = a.quantity;
    listed.price1 = a.price1;
    listed.assemblyPrice = a.assemblyPrice;
    listed.price2 = a.price2;
    listed.price3 = a.price3;
    listed.rZahl = a.rZahl;
    return listed;
}

// The article in the Windows character set, when every text it shows
// converts byte for byte; the changed texts are kept in room.
std::optional<ListedArticle> windowsArticle(const ListedArticle& dos, std::span<std::string, 13> room) {
    ListedArticle windows = dos;
    std::size_t n = 0;
    for (const auto& [listedText, storedText] : listedTexts) {
        const std::string_view text = dos.*listedText;
        switch (conversionOf(text)) {
            case Conversion::Lines:
                return std::nullopt;
            case Conversion::ByteForByte:
                assignWindowsBytes(room[n], text);
                windows.*listedText = room[n];
                break;
            case Conversion::Same:
                break;
        }
        ++n;
    }
    return windows;
}

void writeShortListLine(LineBuilder& out, const ListedArticle& a) {
    textAt(out, 5, a.articleNumber, 8);
    textAt(out, 14, a.package1, 9);
    textAt(out, 24, a.value1, 10);
    textAt(out, 36, a.location, 5);
    textAt(out, 48, a.description1, 30);
    out.endLine();
}

void writeStockListLine(LineBuilder& out, const ListedArticle& a) {
    textAt(out, 5, a.articleNumber, 8);
    textAt(out, 14, a.package1, 9);
    textAt(out, 24, a.value1, 10);
    maskedAt(out, 35, a.quantity, "#####");
    maskedAt(out, 41, a.price1, "###.##");
    textAt(out, 49, a.location, 4);
    textAt(out, 53, a.supplier1, 10);
    textAt(out, 64, a.orderNumber1, 15);
    out.endLine();
}

void writeFullListLine(LineBuilder& out, const ListedArticle& a) {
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
    out.endLine();
}

// The article's line in one list. Converting the line gives what building it
// from the texts' Windows forms gives when every text converts byte for byte
// (none holds a byte below 32 then), and the conversion is skipped;
// otherwise the line is converted after it was written.
void writeEntry(ConvertingList& list, void (*writeLine)(LineBuilder&, const ListedArticle&), const ListedArticle& dos,
                const std::optional<ListedArticle>& windows) {
    if (windows && takeWindowsLines(list)) {
        LineBuilder out(list.windowsText, LineTexts::Printable);
        writeLine(out, *windows);
    } else {
        LineBuilder out(list.dosText);
        writeLine(out, dos);
    }
    convertCollected(list);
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
    const ListedArticle dos = dosArticle(article);
    const std::optional<ListedArticle> windows = windowsArticle(dos, lists.windowsTexts);
    writeEntry(lists.shortList, writeShortListLine, dos, windows);
    writeEntry(lists.stockList, writeStockListLine, dos, windows);
    writeEntry(lists.fullList, writeFullListLine, dos, windows);
    lists.total += article.quantity * article.price1;
    ++lists.pageLines;
    if (static_cast<float>(lists.pageLines) >= lists.linesPerPage) {
        formFeedLine(lists.shortList.dosText);
        formFeedLine(lists.stockList.dosText);
        writeShortListHeader(lists);
        writeStockListHeader(lists);
    }
}

namespace {

// A reader drops code 0 and ends its text at a Ctrl-Z; a text without either
// reads back line by line as it was written.
bool readsAsWritten(std::string_view text) {
    return text.find('\0') == std::string_view::npos && text.find('\x1A') == std::string_view::npos;
}

}  // namespace

void writeArticleEntries(ArticleListState& lists, const ListedLines& listed, const std::filesystem::path& sortedPath) {
    const TextLines& lines = listed.lines;
    const std::vector<std::uint32_t>& order = listed.order;
    if (!readsAsWritten(lines.text)) {
        FieldReader reader = FieldReader::fromText(sortedText(lines, order), LineEnds::CrLf, sortedPath);
        while (!atEnd(reader)) writeArticleEntry(lists, readSortLine(reader));
        return;
    }
    // Each line split where it stands; one with a quote in a text is read
    // on its own, which gives what reading it among the others gives.
    for (std::size_t i = 0; i < order.size(); ++i) {
        prefetchAhead(lines, order, i);
        if (i + linesAhead < order.size()) __builtin_prefetch(&listed.numbers[order[i + linesAhead]]);
        const std::string_view line = lineAt(lines, order[i]);
        if (const std::optional<SortLine> fields = splitSortLine(line, listed.numbers[order[i]])) {
            writeArticleEntry(lists, *fields);
            continue;
        }
        FieldReader reader = FieldReader::fromText(std::string(line), LineEnds::CrLf, sortedPath);
        writeArticleEntry(lists, readSortLine(reader));
    }
}

void finishArticleLists(ArticleListState& lists) {
    {
        LineBuilder stock(lists.stockList.dosText);
        stock.endLine();
        textAt(stock, 10, "Gesamt-Artikel-Wert :");
        maskedAt(stock, 36, lists.total, "#######.##");
        stock.endLine();
    }
    formFeedLine(lists.shortList.dosText);
    formFeedLine(lists.stockList.dosText);
}
