/*
 * Finds a column by its header name, gives the stored width of a text column and compares one
 * field of two records, reaching the fields through the member pointers in articleColumns.
 */
#include "exchange/article_columns.h"

#include <bit>
#include <cstdint>

#include "articles/article_file.h"
#include "console/text_ops.h"

std::optional<std::size_t> columnNamed(std::string_view header) {
    const std::string wanted = upperCase(trimBlanks(header));
    for (std::size_t i = 0; i < articleColumns.size(); ++i)
        if (wanted == upperCase(articleColumns[i].name)) return i;
    return std::nullopt;
}

std::size_t fieldWidth(const ArticleColumn& column) {
    // Only for text columns: the others leave the text member null.
    static const ArticleRecord blank = blankArticle();
    return (blank.*column.text).size();
}

bool sameField(const ArticleView& a, const ArticleView& b, const ArticleColumn& column) {
    switch (column.kind) {
        case ColumnKind::text: return a.*column.textView == b.*column.textView;
        case ColumnKind::single:
            // Compared by bits, so a NaN equals the same NaN, while 0.0 and -0.0 differ.
            return std::bit_cast<std::uint32_t>(a.*column.singleView) == std::bit_cast<std::uint32_t>(b.*column.singleView);
        case ColumnKind::int16: return a.rZahl == b.rZahl;
        case ColumnKind::recordNumber: break;
    }
    return true;
}
