#include "articles/article_list_writer.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <iterator>
#include <optional>
#include <span>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>

#include "bom/finishing.h"
#include "console/field_reader.h"
#include "console/format.h"
#include "console/text_writer.h"
#include "platform/codepage.h"

namespace {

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

// The texts of an article that the lists show, in the code page of the side
// they are written to, and its numbers through their masks.
struct ListedArticle {
    std::string_view articleNumber, package1, value1, location, description1, description2, supplier1,
        orderNumber1, supplier2, orderNumber2, supplier3, orderNumber3, changeDate;
    std::string_view quantity, price1, assemblyPrice, price2, price3, rZahl;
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

// Each number has the same mask wherever a list shows it, so it is put
// through its mask once for all lists.
struct ListedNumber {
    ListedText text;
    float SortLine::*value;
    std::string_view mask;
};
constexpr ListedNumber listedNumbers[] = {
    {&ListedArticle::quantity, &SortLine::quantity, "#####"},
    {&ListedArticle::price1, &SortLine::price1, "###.##"},
    {&ListedArticle::assemblyPrice, &SortLine::assemblyPrice, "##.##"},
    {&ListedArticle::price2, &SortLine::price2, "###.##"},
    {&ListedArticle::price3, &SortLine::price3, "###.##"},
    {&ListedArticle::rZahl, &SortLine::rZahl, "###.##"},
};
static_assert(std::size(listedNumbers) == std::tuple_size_v<decltype(ArticleListState::numberTexts)>);
static_assert([] {
    for (const ListedNumber& number : listedNumbers)
        if (maskedLimit(number.mask) > std::tuple_size_v<ArticleListState::NumberText>) return false;
    return true;
}());

constexpr std::string_view maskOf(ListedText text) {
    for (const ListedNumber& number : listedNumbers)
        if (number.text == text) return number.mask;
    throw "not a number of the lists";
}

// The texts are views into the line, the numbers into room.
ListedArticle dosArticle(const SortLine& a, std::span<ArticleListState::NumberText, 6> room) {
    ListedArticle listed{};
    for (const auto& [listedText, storedText] : listedTexts) listed.*listedText = a.*storedText;
    std::size_t n = 0;
    for (const ListedNumber& number : listedNumbers) {
        char* const text = room[n++].data();
        listed.*number.text = std::string_view(text, writeMasked(text, a.*number.value, number.mask));
    }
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

// One item of an article line at its column: a text cut to its first cut
// characters, or a number through its mask, which fits when it takes the
// mask's width.
struct ListItem {
    int column;
    ListedText text;
    std::size_t cut;
    std::size_t maskWidth;  // 0 for a text

    // The columns the item takes when a number fits its mask.
    constexpr std::size_t width() const { return maskWidth != 0 ? maskWidth : cut; }
};

constexpr ListItem textItem(int column, ListedText text, std::size_t cut) { return {column, text, cut, 0}; }
constexpr ListItem numberItem(int column, ListedText number) {
    return {column, number, std::string_view::npos, maskOf(number).size()};
}

using A = ListedArticle;
constexpr ListItem shortListItems[] = {
    textItem(5, &A::articleNumber, 8), textItem(14, &A::package1, 9),      textItem(24, &A::value1, 10),
    textItem(36, &A::location, 5),     textItem(48, &A::description1, 30),
};
constexpr ListItem stockListItems[] = {
    textItem(5, &A::articleNumber, 8),    textItem(14, &A::package1, 9),        textItem(24, &A::value1, 10),
    numberItem(35, &A::quantity), numberItem(41, &A::price1), textItem(49, &A::location, 4),
    textItem(53, &A::supplier1, 10),      textItem(64, &A::orderNumber1, 15),
};
constexpr ListItem fullListItems[] = {
    textItem(1, &A::articleNumber, 13),         textItem(14, &A::package1, 14),
    textItem(29, &A::value1, 14),               numberItem(44, &A::quantity),
    textItem(50, &A::location, 5),              textItem(56, &A::description1, 30),
    textItem(87, &A::description2, 30),         numberItem(118, &A::assemblyPrice),
    textItem(124, &A::supplier1, 15),           textItem(140, &A::orderNumber1, 15),
    numberItem(156, &A::price1),      textItem(164, &A::supplier2, 15),
    textItem(180, &A::orderNumber2, 15),        numberItem(197, &A::price2),
    textItem(204, &A::supplier3, 15),           textItem(220, &A::orderNumber3, 15),
    numberItem(236, &A::price3),      numberItem(244, &A::rZahl),
    textItem(251, &A::changeDate, 8),
};

using ListItems = std::span<const ListItem>;

// The line through the file rules of LineBuilder: a number too wide for its
// mask pushes the items after it on, or onto a new line.
void writeItems(LineBuilder& out, ListItems items, const ListedArticle& a) {
    for (const ListItem& item : items) textAt(out, item.column, a.*item.text, item.cut);
    out.endLine();
}

// Every item of the lists ends before the next one's column, when its
// numbers fit their masks.
constexpr bool itemsKeepApart(ListItems items) {
    for (std::size_t i = 1; i < items.size(); ++i)
        if (items[i - 1].column + static_cast<int>(items[i - 1].width()) > items[i].column) return false;
    return true;
}
static_assert(itemsKeepApart(shortListItems) && itemsKeepApart(stockListItems) && itemsKeepApart(fullListItems));

constexpr std::size_t widestLine = 258;
static_assert(fullListItems[std::size(fullListItems) - 1].column - 1 + 8 == widestLine);
constexpr std::array<char, widestLine> blankLine = [] {
    std::array<char, widestLine> line{};
    line.fill(' ');
    return line;
}();

// The line of an article whose texts move the column by one per byte, with
// every number fitting its mask: then no item reaches the next one's column,
// and the line is its items laid into blanks at their columns, up to the end
// of the last one, which is what writeItems builds. False, and out as it
// was, when a number does not fit.
bool layItems(std::string& out, ListItems items, const ListedArticle& a) {
    const std::size_t start = out.size();
    const ListItem& last = items.back();
    out.append(blankLine.data(), static_cast<std::size_t>(last.column - 1) + last.width());
    char* const line = out.data() + start;
    char* end = line;
    for (const ListItem& item : items) {
        const std::string_view text = (a.*item.text).substr(0, item.cut);
        if (item.maskWidth != 0 && text.size() != item.maskWidth) {
            out.resize(start);
            return false;
        }
        char* const at = line + (item.column - 1);
        std::memcpy(at, text.data(), text.size());
        end = at + text.size();
    }
    out.resize(static_cast<std::size_t>(end - out.data()));
    out.append("\r\n");
    return true;
}

// The article's line in one list. Converting the line gives what building it
// from the texts' Windows forms gives when every text converts byte for byte
// (none holds a byte below 32 then), and the conversion is skipped;
// otherwise the line is converted after it was written.
void writeEntry(ConvertingList& list, ListItems items, const ListedArticle& dos,
                const std::optional<ListedArticle>& windows) {
    if (windows && takeWindowsLines(list)) {
        if (!layItems(list.windowsText.text, items, *windows)) {
            LineBuilder out(list.windowsText, LineTexts::Printable);
            writeItems(out, items, *windows);
        }
    } else {
        LineBuilder out(list.dosText);
        writeItems(out, items, dos);
    }
    convertCollected(list);
}

// The lines of an article whose texts all convert byte for byte and whose
// numbers all fit their masks, laid from cells: each text in its Windows
// form and each number through its mask once, at a fixed place, cut to the
// widest item that shows it and filled up with blanks. An item of a line is
// then its cut's width of its cell copied to its column (the text cut and
// the blanks after it, which is what the line holds there, as the items
// keep apart), and the line ends where its last item's text ends. That is
// what layItems lays from the texts' Windows forms.
// The texts first, then the numbers, in the order of their tables.
constexpr std::size_t textCells = std::size(listedTexts);
constexpr std::size_t cellCount = textCells + std::size(listedNumbers);
constexpr std::array<ListedText, cellCount> cells = [] {
    std::array<ListedText, cellCount> all{};
    for (std::size_t i = 0; i < textCells; ++i) all[i] = listedTexts[i].first;
    for (std::size_t i = 0; i < std::size(listedNumbers); ++i) all[textCells + i] = listedNumbers[i].text;
    return all;
}();

constexpr std::size_t cellWidth(ListedText text) {
    std::size_t width = 0;
    for (const ListItems items : {ListItems(shortListItems), ListItems(stockListItems), ListItems(fullListItems)})
        for (const ListItem& item : items)
            if (item.text == text) width = std::max(width, item.width());
    return width;
}

struct CellLayout {
    std::array<std::size_t, cellCount> offsets{};
    std::array<std::size_t, cellCount> widths{};
    std::size_t size = 0;
};
constexpr CellLayout cellLayout = [] {
    CellLayout layout;
    for (std::size_t i = 0; i < cellCount; ++i) {
        layout.offsets[i] = layout.size;
        layout.widths[i] = cellWidth(cells[i]);
        layout.size += layout.widths[i];
    }
    return layout;
}();

constexpr std::size_t cellIndex(ListedText text) {
    for (std::size_t i = 0; i < cellCount; ++i)
        if (cells[i] == text) return i;
    throw "not a text of the lists";
}

// An item of a line laid from cells: where it goes in the line, where it
// comes from in the cells, how many bytes.
struct CellItem {
    std::size_t lineOffset;
    std::size_t cell;
    std::size_t width;
};

template <std::size_t N>
constexpr std::array<CellItem, N> cellItems(const ListItem (&items)[N]) {
    std::array<CellItem, N> laid{};
    for (std::size_t i = 0; i < N; ++i)
        laid[i] = {static_cast<std::size_t>(items[i].column - 1), cellIndex(items[i].text), items[i].width()};
    return laid;
}
constexpr auto shortListCells = cellItems(shortListItems);
constexpr auto stockListCells = cellItems(stockListItems);
constexpr auto fullListCells = cellItems(fullListItems);

using CellItems = std::span<const CellItem>;

// An article's cells, and the length of each text in its cell.
struct ArticleCells {
    std::array<char, cellLayout.size + std::tuple_size_v<ArticleListState::NumberText>> bytes;
    std::array<std::size_t, cellCount> lengths;
};

constexpr auto numberShapes = [] {
    std::array<MaskShape, std::size(listedNumbers)> shapes{};
    for (std::size_t i = 0; i < shapes.size(); ++i) shapes[i] = maskShape(listedNumbers[i].mask);
    return shapes;
}();

// The cells of the article; false when a text does not convert byte for byte
// or a number does not fit its mask.
bool fillCells(ArticleCells& filled, const SortLine& a) {
    std::fill_n(filled.bytes.data(), cellLayout.size, ' ');
    for (std::size_t i = 0; i < textCells; ++i) {
        const std::string_view text = (a.*(listedTexts[i].second)).substr(0, cellLayout.widths[i]);
        if (!putWindowsBytes(filled.bytes.data() + cellLayout.offsets[i], text)) return false;
        filled.lengths[i] = text.size();
    }
    // Each number is put through its mask in its cell: one that fits takes
    // the cell's width and no more, and one that does not ends the filling
    // (the room behind the last cell takes its longest text).
    for (std::size_t i = textCells; i < cellCount; ++i) {
        const ListedNumber& number = listedNumbers[i - textCells];
        char* const at = filled.bytes.data() + cellLayout.offsets[i];
        const auto size =
            static_cast<std::size_t>(writeMasked(at, a.*number.value, numberShapes[i - textCells]) - at);
        if (size != cellLayout.widths[i]) return false;
        filled.lengths[i] = size;
    }
    return true;
}

// Copies width bytes (at least 4) in words, the last one overlapping the
// one before: the widths are small and a call would cost more.
inline void copyCell(char* out, const char* from, std::size_t width) {
    if (width >= 16) {
        std::size_t at = 0;
        for (; at + 16 < width; at += 16) std::memcpy(out + at, from + at, 16);
        std::memcpy(out + width - 16, from + width - 16, 16);
    } else if (width >= 8) {
        std::memcpy(out, from, 8);
        std::memcpy(out + width - 8, from + width - 8, 8);
    } else {
        std::memcpy(out, from, 4);
        std::memcpy(out + width - 4, from + width - 4, 4);
    }
}
static_assert([] {
    for (const CellItems items : {CellItems(shortListCells), CellItems(stockListCells), CellItems(fullListCells)})
        for (const CellItem& item : items)
            if (item.width < 4) return false;
    return true;
}());

// The items of a list are constants, so that each copy is made with its
// width known, in a few moves.
template <const auto& items>
void layCells(std::string& out, const ArticleCells& filled) {
    const std::size_t start = out.size();
    constexpr CellItem last = items.back();
    out.append(blankLine.data(), last.lineOffset + last.width);
    char* const line = out.data() + start;
    [&]<std::size_t... i>(std::index_sequence<i...>) {
        (copyCell(line + items[i].lineOffset, filled.bytes.data() + cellLayout.offsets[items[i].cell], items[i].width),
         ...);
    }(std::make_index_sequence<items.size()>{});
    out.resize(start + last.lineOffset + std::min(filled.lengths[last.cell], last.width));
    out.append("\r\n");
}

template <const auto& items>
void writeCellEntry(ConvertingList& list, const ArticleCells& filled, ListItems general, const SortLine& article,
                    ArticleListState& lists) {
    if (takeWindowsLines(list)) {
        layCells<items>(list.windowsText.text, filled);
    } else {
        LineBuilder out(list.dosText);
        writeItems(out, general, dosArticle(article, lists.numberTexts));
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
    ArticleCells filled;
    if (fillCells(filled, article)) {
        writeCellEntry<shortListCells>(lists.shortList, filled, shortListItems, article, lists);
        writeCellEntry<stockListCells>(lists.stockList, filled, stockListItems, article, lists);
        writeCellEntry<fullListCells>(lists.fullList, filled, fullListItems, article, lists);
    } else {
        const ListedArticle dos = dosArticle(article, lists.numberTexts);
        const std::optional<ListedArticle> windows = windowsArticle(dos, lists.windowsTexts);
        writeEntry(lists.shortList, shortListItems, dos, windows);
        writeEntry(lists.stockList, stockListItems, dos, windows);
        writeEntry(lists.fullList, fullListItems, dos, windows);
    }
    lists.total += article.quantity * article.price1;
    ++lists.pageLines;
    if (static_cast<float>(lists.pageLines) >= lists.linesPerPage) {
        formFeedLine(lists.shortList.dosText);
        formFeedLine(lists.stockList.dosText);
        writeShortListHeader(lists);
        writeStockListHeader(lists);
    }
}

void writeArticleLine(ArticleListState& lists, std::string_view line, const std::filesystem::path& sortedPath) {
    if (const std::optional<SortLine> fields = splitSortLine(line)) {
        writeArticleEntry(lists, *fields);
        return;
    }
    FieldReader reader = FieldReader::fromText(std::string(line), LineEnds::CrLf, sortedPath);
    writeArticleEntry(lists, readSortLine(reader));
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
