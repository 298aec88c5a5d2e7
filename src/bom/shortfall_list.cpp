#include "bom/shortfall_list.h"

#include <algorithm>
#include <string_view>
#include <unordered_map>

#include "console/format.h"
#include "console/text_ops.h"
#include "platform/codepage.h"
#include "platform/windows_codepage.h"

// The articles whose stock is below the need, each once, in the order their
// first groups stand in the run.
std::vector<Shortage> findShortages(const std::vector<RunGroup>& groups, float orderFactor) {
    std::vector<Shortage> articles;
    std::unordered_map<int, std::size_t> articleOf;
    for (const RunGroup& group : groups) {
        if (group.notFitted || group.match.found != 1) continue;
        const auto [known, added] = articleOf.try_emplace(group.match.recordNumber, articles.size());
        if (added) articles.push_back({&group, 0});
        articles[known->second].need += static_cast<float>(group.groupCount) * orderFactor;
    }
    std::vector<Shortage> shortages;
    for (const Shortage& article : articles)
        if (article.need > viewArticle(article.first->match.stored).quantity) shortages.push_back(article);
    return shortages;
}

// Suppliers in the order of their first shortage; the articles without a
// supplier last.
std::vector<ShortfallSupplier> shortagesBySupplier(const std::vector<Shortage>& shortages) {
    std::vector<ShortfallSupplier> suppliers;
    ShortfallSupplier withoutSupplier;
    for (const Shortage& shortage : shortages) {
        const std::string name = trimBlanks(viewArticle(shortage.first->match.stored).supplier1);
        ShortfallSupplier* supplier = &withoutSupplier;
        if (!name.empty()) {
            auto known = std::find_if(suppliers.begin(), suppliers.end(), [&](const ShortfallSupplier& s) { return s.name == name; });
            if (known == suppliers.end()) known = suppliers.insert(suppliers.end(), ShortfallSupplier{name, {}});
            supplier = &*known;
        }
        supplier->shortages.push_back(&shortage);
    }
    if (!withoutSupplier.shortages.empty()) suppliers.push_back(std::move(withoutSupplier));
    return suppliers;
}

namespace {

constexpr std::size_t namesWidth = 29;

// One line built from left to right: an item at its column, blanks filling
// up to it. An item that overflows its column (a number too wide for its
// mask) pushes the rest of the line to the right instead of losing a digit.
struct Line {
    Line() { text.reserve(84); }
    explicit Line(std::string_view start) : Line() { text = start; }

    std::string text;
    Line& at(int column, std::string_view item) {
        const auto start = static_cast<std::size_t>(column - 1);
        if (text.size() < start) text.resize(start, ' ');
        text += item;
        return *this;
    }
    Line& at(int column, float value, std::string_view mask) {
        char digits[64];
        if (maskedLimit(mask) > sizeof digits) return at(column, formatMasked(value, mask));
        return at(column, std::string_view(digits, static_cast<std::size_t>(writeMasked(digits, value, mask) - digits)));
    }
};

std::string_view cut(std::string_view text, std::size_t count) { return text.substr(0, count); }

std::string withoutTrailingBlanks(std::string_view text) { return trimBlanks(text, Trim::Right); }

enum class Section { articles, partsWithoutArticle };

struct ListState {
    const ShortfallInputs& inputs;
    std::string text;  // in the DOS code page until the list is complete
    int page = 0;
    int lineCount = 0;
    Section section = Section::articles;
};

void put(ListState& list, const Line& line) {
    list.text += line.text;
    list.text += "\r\n";
}

Line columnTitles(Section section) {
    Line titles;
    if (section == Section::articles)
        titles.at(1, "Art.Nr.").at(15, "Best.Nr.").at(31, "Wert").at(44, "Bedarf").at(52, "Lager").at(59, "Fehlt")
            .at(65, "E-Preis").at(75, "Betrag");
    else
        titles.at(1, "Bauteile ohne Artikel").at(31, "Wert").at(44, "Bedarf").at(51, "Gehäuse"_dos);
    return titles;
}

// The order list's page header, with the list's name and the order factor
// in its rule and the column titles of the section being written.
void writeHeader(ListState& list) {
    ++list.page;
    put(list, Line(std::string(80, '-')));
    put(list, Line().at(8, cut(list.inputs.reportHeader, 70)));
    put(list, Line().at(8, "Info -> " + list.inputs.exportLine));
    std::string rule = std::string("---- Fehlteilliste für"_dos) + formatNumber(list.inputs.orderFactor) + std::string(" Stück "_dos);
    // From page 100 on the number loses its sign blank, from page 1000 on it
    // moves left into the rule: the line stays 80 columns wide.
    std::string page = "Seite " + formatNumber(static_cast<float>(list.page)) + " ";
    if (page.size() > 10) page.erase(6, 1);
    const std::size_t pageColumn = std::min<std::size_t>(68, 78 - page.size());
    if (rule.size() < 65) rule.resize(65, '-');
    rule.resize(std::min(rule.size(), pageColumn - 2));
    put(list, Line().at(1, rule).at(static_cast<int>(pageColumn), page).at(78, "---"));
    put(list, columnTitles(list.section));
    put(list, Line());
    list.lineCount = 6;
}

// A new page first when this one is full, as in the order list; the lines of
// one entry stay together. True when a page was begun.
bool beginEntry(ListState& list) {
    if (static_cast<float>(list.lineCount) < list.inputs.linesPerPage) return false;
    put(list, Line("\f"));
    writeHeader(list);
    return true;
}

void writeLines(ListState& list, const std::vector<Line>& lines) {
    for (const Line& line : lines) put(list, line);
    list.lineCount += static_cast<int>(lines.size());
}

void writeEntry(ListState& list, const std::vector<Line>& lines) {
    beginEntry(list);
    writeLines(list, lines);
}

// The supplier's articles and their sum; returns the sum.
float writeSupplier(ListState& list, const ShortfallSupplier& supplier) {
    const std::string name = supplier.name.empty() ? std::string("ohne Lieferant") : supplier.name;
    // The supplier's name goes with its first article.
    std::vector<Line> lines = {Line().at(1, "Lieferant").at(15, cut(name, 15))};
    float sum = 0;
    for (const Shortage* shortage : supplier.shortages) {
        const ArticleMatch& match = shortage->first->match;
        const ArticleView article = viewArticle(match.stored);
        const float missing = shortage->need - article.quantity;
        const float price = missing * article.price1;
        sum += price;
        lines.push_back(Line()
                            .at(1, cut(match.matchedArticleNumber, 13))
                            .at(15, withoutTrailingBlanks(cut(article.orderNumber1, 15)))
                            .at(31, cut(shortage->first->value, 12))
                            .at(44, shortage->need, "######")
                            .at(51, article.quantity, "######")
                            .at(58, missing, "######")
                            .at(65, article.price1, "####.##")
                            .at(73, price, "#####.##"));
        writeEntry(list, lines);
        lines.clear();
    }
    writeEntry(list, {Line().at(1, "Summe").at(15, cut(name, 15)).at(73, sum, "#####.##"), Line()});
    return sum;
}

// The part names of a group on lines of at most namesWidth characters.
std::vector<Line> nameLines(const std::vector<std::string>& names) {
    std::vector<Line> lines;
    std::string current;
    for (const std::string& name : names) {
        if (!current.empty() && current.size() + 1 + name.size() > namesWidth) {
            lines.emplace_back(current);
            current.clear();
        }
        current += (current.empty() ? "" : " ") + name;
    }
    lines.emplace_back(current);
    return lines;
}

void writePartsWithoutArticle(ListState& list, const std::vector<RunGroup>& groups) {
    bool first = true;
    for (const RunGroup& group : groups) {
        if (group.notFitted || group.match.found == 1) continue;
        std::vector<Line> lines = nameLines(group.names);
        lines.front()
            .at(31, cut(group.value, 12))
            .at(44, static_cast<float>(group.groupCount) * list.inputs.orderFactor, "######")
            .at(51, cut(group.package, 14));
        if (first) {
            // The column titles go with the first entry: on a new page the
            // header brings them.
            first = false;
            list.section = Section::partsWithoutArticle;
            if (!beginEntry(list)) lines.insert(lines.begin(), {Line(), columnTitles(list.section)});
            writeLines(list, lines);
            continue;
        }
        writeEntry(list, lines);
    }
}

}  // namespace

std::string shortfallListText(const ShortfallInputs& inputs, const std::vector<RunGroup>& groups) {
    ListState list{inputs, {}, 0, 0, Section::articles};
    list.text.reserve(1024 + 84 * groups.size());
    writeHeader(list);
    const std::vector<Shortage> shortages = findShortages(groups, inputs.orderFactor);
    float total = 0;
    for (const ShortfallSupplier& supplier : shortagesBySupplier(shortages)) total += writeSupplier(list, supplier);
    put(list, Line().at(1, "Gesamt").at(73, total, "#####.##"));
    ++list.lineCount;
    writePartsWithoutArticle(list, groups);
    put(list, Line("\f"));
    for (char& c : list.text) c = mappedByte(dosToWindows, c);
    return std::move(list.text);
}
