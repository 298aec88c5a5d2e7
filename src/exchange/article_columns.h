#pragma once
// The columns of the article file in a spreadsheet: the record number, then
// every field of the record in its stored order, each under its German name.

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
    std::size_t offset = 0;  // of the field in the stored record
    std::size_t width = 0;   // bytes of a text field
};

inline constexpr std::array<ArticleColumn, 23> articleColumns = {{
    {"Satz", ColumnKind::recordNumber},
    {"Artikel Nr.", ColumnKind::text, 0, 13},
    {"Gehäuse 1", ColumnKind::text, 13, 14},
    {"Gehäuse 2", ColumnKind::text, 27, 14},
    {"Wert 1", ColumnKind::text, 41, 14},
    {"Wert 2", ColumnKind::text, 55, 14},
    {"Artikelbezeichnung 1", ColumnKind::text, 69, 30},
    {"Artikelbezeichnung 2", ColumnKind::text, 99, 30},
    {"Kennung", ColumnKind::text, 129, 4},
    {"B-Preis", ColumnKind::single, 133},
    {"Lieferant 1", ColumnKind::text, 137, 15},
    {"Best-Nr. 1", ColumnKind::text, 152, 15},
    {"Preis 1", ColumnKind::single, 167},
    {"Lieferant 2", ColumnKind::text, 171, 15},
    {"Best-Nr. 2", ColumnKind::text, 186, 15},
    {"Preis 2", ColumnKind::single, 201},
    {"Lieferant 3", ColumnKind::text, 205, 15},
    {"Best-Nr. 3", ColumnKind::text, 220, 15},
    {"Preis 3", ColumnKind::single, 235},
    {"Bestand", ColumnKind::single, 239},
    {"L-Ort", ColumnKind::text, 243, 5},
    {"RZahl", ColumnKind::int16, 248},
    {"Änderung", ColumnKind::text, 250, 8},
}};

inline constexpr std::size_t recordNumberColumn = 0;
inline constexpr std::size_t articleNumberColumn = 1;
inline constexpr std::size_t tagColumn = 8;
inline constexpr std::size_t quantityColumn = 19;
inline constexpr std::size_t changeDateColumn = 22;

// The column a header cell names: its name with blanks around it ignored
// and letter case ignored (A to Z).
std::optional<std::size_t> columnNamed(std::string_view header);

// The stored single or int16 of a column in a record's bytes.
float storedSingle(const char* record, const ArticleColumn& column);
std::int16_t storedInt16(const char* record);
void putSingle(char* record, const ArticleColumn& column, float value);
void putInt16(char* record, std::int16_t value);
