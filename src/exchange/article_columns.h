#pragma once
// The columns of the article file in a spreadsheet: the record number, then
// every field of the record in its stored order, each under its German name.
// The fields are reached through the record's own members, so that the byte
// layout stays where the article file keeps it.

#include <array>
#include <cstddef>
#include <optional>
#include <string_view>

#include "articles/article_record.h"

enum class ColumnKind {
    recordNumber,  // "Satz": where the record stands, no field of its own
    text,
    single,
    int16,         // RZahl
};

struct ArticleColumn {
    std::string_view name;  // UTF-8, as the header row holds it
    ColumnKind kind;
    std::string_view ArticleView::*textView = nullptr;
    std::string ArticleRecord::*text = nullptr;
    float ArticleView::*singleView = nullptr;
    float ArticleRecord::*single = nullptr;
};

namespace column_table {

constexpr ArticleColumn text(std::string_view name, std::string_view ArticleView::*view, std::string ArticleRecord::*member) {
    return {name, ColumnKind::text, view, member, nullptr, nullptr};
}

constexpr ArticleColumn single(std::string_view name, float ArticleView::*view, float ArticleRecord::*member) {
    return {name, ColumnKind::single, nullptr, nullptr, view, member};
}

}  // namespace column_table

inline constexpr std::array<ArticleColumn, 23> articleColumns = {{
    {"Satz", ColumnKind::recordNumber},
    column_table::text("Artikel Nr.", &ArticleView::articleNumber, &ArticleRecord::articleNumber),
    column_table::text("Gehäuse 1", &ArticleView::package1, &ArticleRecord::package1),
    column_table::text("Gehäuse 2", &ArticleView::package2, &ArticleRecord::package2),
    column_table::text("Wert 1", &ArticleView::value1, &ArticleRecord::value1),
    column_table::text("Wert 2", &ArticleView::value2, &ArticleRecord::value2),
    column_table::text("Artikelbezeichnung 1", &ArticleView::description1, &ArticleRecord::description1),
    column_table::text("Artikelbezeichnung 2", &ArticleView::description2, &ArticleRecord::description2),
    column_table::text("Kennung", &ArticleView::tag, &ArticleRecord::tag),
    column_table::single("B-Preis", &ArticleView::assemblyPrice, &ArticleRecord::assemblyPrice),
    column_table::text("Lieferant 1", &ArticleView::supplier1, &ArticleRecord::supplier1),
    column_table::text("Best-Nr. 1", &ArticleView::orderNumber1, &ArticleRecord::orderNumber1),
    column_table::single("Preis 1", &ArticleView::price1, &ArticleRecord::price1),
    column_table::text("Lieferant 2", &ArticleView::supplier2, &ArticleRecord::supplier2),
    column_table::text("Best-Nr. 2", &ArticleView::orderNumber2, &ArticleRecord::orderNumber2),
    column_table::single("Preis 2", &ArticleView::price2, &ArticleRecord::price2),
    column_table::text("Lieferant 3", &ArticleView::supplier3, &ArticleRecord::supplier3),
    column_table::text("Best-Nr. 3", &ArticleView::orderNumber3, &ArticleRecord::orderNumber3),
    column_table::single("Preis 3", &ArticleView::price3, &ArticleRecord::price3),
    column_table::single("Bestand", &ArticleView::quantity, &ArticleRecord::quantity),
    column_table::text("L-Ort", &ArticleView::location, &ArticleRecord::location),
    {"RZahl", ColumnKind::int16},
    column_table::text("Änderung", &ArticleView::changeDate, &ArticleRecord::changeDate),
}};

inline constexpr std::size_t recordNumberColumn = 0;
inline constexpr std::size_t articleNumberColumn = 1;
inline constexpr std::size_t tagColumn = 8;
inline constexpr std::size_t changeDateColumn = 22;

// The column a header cell names: its name with blanks around it ignored
// and letter case ignored (A to Z).
std::optional<std::size_t> columnNamed(std::string_view header);

// The stored width of a text column.
std::size_t fieldWidth(const ArticleColumn& column);

// Whether two records hold the same bytes in the column's field.
bool sameField(const ArticleView& a, const ArticleView& b, const ArticleColumn& column);
