/*
 * Turns the groups of a bill-of-materials run into CSV text in memory: one sheet of all groups,
 * and one order sheet for each supplier of a short article. Both take their shortfall from
 * findShortages, as need minus stock, so equal groups and order factor give equal amounts in the
 * two. Stored CP437 fields pass through cellText to become UTF-8 cells, while the names for the
 * order files stay CP437. No state is kept between calls.
 */
#include "exchange/run_sheets.h"

#include <unordered_map>

#include "bom/shortfall_list.h"
#include "platform/codepage.h"
#include "console/text_ops.h"
#include "exchange/csv_form.h"
#include "exchange/sheet_text.h"

namespace {

constexpr std::string_view withoutSupplierName = "ohne_Lieferant";

std::string joinedNames(const std::vector<std::string>& names) {
    std::string joined;
    for (const std::string& name : names) joined += (joined.empty() ? "" : " ") + name;
    return joined;
}

// What is missing of each short article, by its record, with the group
// that shows it.
std::unordered_map<const RunGroup*, float> missingByFirstGroup(const std::vector<RunGroup>& groups, float orderFactor) {
    // Keyed by the address of a group, so a lookup finds its entry only with an element of the
    // same vector, not with a copy.
    std::unordered_map<const RunGroup*, float> missing;
    for (const Shortage& shortage : findShortages(groups, orderFactor))
        missing[shortage.first] = shortage.need - viewArticle(shortage.first->match.stored).quantity;
    return missing;
}

bool keptInName(unsigned char c) {
    const bool asciiKept = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.';
    // The CP437 bytes of ü, ä, Ä, ö, Ö, Ü and ß.
    const bool umlaut = c == 0x81 || c == 0x84 || c == 0x8E || c == 0x94 || c == 0x99 || c == 0x9A || c == 0xE1;
    return asciiKept || umlaut;
}

}  // namespace

std::string fileNamePart(std::string_view dosName) {
    // "Meyer & Co." gives "Meyer_Co": blank, '&' and blank share one '_', and the point at the end
    // is cut. A name with nothing left becomes "Lieferant", so the result is never empty.
    std::string part;
    for (const char c : dosName) {
        if (keptInName(static_cast<unsigned char>(c)))
            part += c;
        else if (!part.empty() && part.back() != '_')
            part += '_';
    }
    while (!part.empty() && (part.back() == '_' || part.back() == '.')) part.pop_back();
    while (!part.empty() && (part.front() == '.' || part.front() == '_')) part.erase(0, 1);
    return part.empty() ? std::string("Lieferant") : part;
}

std::string bomSheetText(const std::vector<RunGroup>& groups, float orderFactor) {
    CsvLine line;
    line.text += byteOrderMark;
    for (std::string_view title : {"Menge", "Bauteile", "Wert", "Gehäuse", "Artikel Nr.", "Artikelbezeichnung", "Lieferant",
                                   "Best-Nr.", "Einzelpreis", "Preis Menge", "Bestand", "Fehlt"})
        line.addText(title);
    line.end();
    const auto missing = missingByFirstGroup(groups, orderFactor);
    for (const RunGroup& group : groups) {
        const float quantity = static_cast<float>(group.groupCount) * orderFactor;
        line.addNumber(quantity);
        line.addText(cellText(joinedNames(group.names)));
        line.addText(cellText(group.value));
        line.addText(cellText(group.package));
        // Without exactly one matching article there is nothing to show for it; eight empty cells
        // after the four written keep the row at the header's twelve columns.
        if (group.match.found != 1) {
            for (int empty = 0; empty < 8; ++empty) line.addRaw("");
            line.end();
            continue;
        }
        const ArticleView article = viewArticle(group.match.stored);
        line.addText(cellText(group.match.matchedArticleNumber));
        line.addText(cellText(trimBlanks(article.description1)));
        line.addText(cellText(trimBlanks(article.supplier1)));
        line.addText(cellText(trimBlanks(article.orderNumber1)));
        line.addNumber(article.price1);
        line.addNumber(quantity * article.price1);
        line.addNumber(article.quantity);
        // A later group of the same article is not a key here and shows 0, so adding up the column
        // counts each shortfall once.
        const auto short_ = missing.find(&group);
        line.addNumber(short_ == missing.end() ? 0.0f : short_->second);
        line.end();
    }
    // A member of a local is not moved on return by itself; without std::move the whole text would
    // be copied.
    return std::move(line.text);
}

std::vector<OrderFile> orderFiles(const std::vector<RunGroup>& groups, float orderFactor) {
    // Held in a local because the suppliers below refer to its elements by pointer.
    const std::vector<Shortage> shortages = findShortages(groups, orderFactor);
    std::vector<OrderFile> files;
    for (const ShortfallSupplier& supplier : shortagesBySupplier(shortages)) {
        std::string name = supplier.name.empty() ? std::string(withoutSupplierName) : fileNamePart(supplier.name);
        // Two names made the same by the making safe keep apart.
        for (int same = 2;; ++same) {
            bool taken = false;
            // Compared without letter case, since Windows takes names that differ only in case as
            // one file.
            for (const OrderFile& file : files) taken = taken || upperCase(file.supplierName) == upperCase(name);
            if (!taken) break;
            // Built anew from the plain name, so a third "A_B" becomes "A_B_3", not "A_B_2_3".
            name = (supplier.name.empty() ? std::string(withoutSupplierName) : fileNamePart(supplier.name)) + "_" + std::to_string(same);
        }
        CsvLine line;
        line.text += byteOrderMark;
        for (std::string_view title : {"Best-Nr.", "Menge", "Artikel Nr.", "Wert", "Einzelpreis"}) line.addText(title);
        line.end();
        for (const Shortage* shortage : supplier.shortages) {
            const ArticleMatch& match = shortage->first->match;
            const ArticleView article = viewArticle(match.stored);
            line.addText(cellText(trimBlanks(article.orderNumber1)));
            // With a need of 12 and a stock of 5, 7 are ordered.
            line.addNumber(shortage->need - article.quantity);
            line.addText(cellText(match.matchedArticleNumber));
            line.addText(cellText(shortage->first->value));
            line.addNumber(article.price1);
            line.end();
        }
        files.push_back({std::move(name), std::move(line.text)});
    }
    return files;
}
