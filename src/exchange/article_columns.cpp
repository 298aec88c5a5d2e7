#include "exchange/article_columns.h"

#include <bit>
#include <cstdint>

#include "articles/article_file.h"

namespace {

char lowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool sameName(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (lowerAscii(a[i]) != lowerAscii(b[i])) return false;
    return true;
}

}  // namespace

std::optional<std::size_t> columnNamed(std::string_view header) {
    while (!header.empty() && header.front() == ' ') header.remove_prefix(1);
    while (!header.empty() && header.back() == ' ') header.remove_suffix(1);
    for (std::size_t i = 0; i < articleColumns.size(); ++i)
        if (sameName(header, articleColumns[i].name)) return i;
    return std::nullopt;
}

std::size_t fieldWidth(const ArticleColumn& column) {
    static const ArticleRecord blank = blankArticle();
    return (blank.*column.text).size();
}

bool sameField(const ArticleView& a, const ArticleView& b, const ArticleColumn& column) {
    switch (column.kind) {
        case ColumnKind::text: return a.*column.textView == b.*column.textView;
        case ColumnKind::single:
            return std::bit_cast<std::uint32_t>(a.*column.singleView) == std::bit_cast<std::uint32_t>(b.*column.singleView);
        case ColumnKind::int16: return a.rZahl == b.rZahl;
        case ColumnKind::recordNumber: break;
    }
    return true;
}
