/*
 * Builds one CSV row straight into the caller's buffer; each step takes the position to write at
 * and gives back the position after its bytes.
 */
#include "exchange/article_csv_row.h"

#include <charconv>

#include "articles/article_file.h"

namespace {

// The longest 64-bit value takes 20 characters with its sign, so 24 are enough and to_chars cannot
// fail.
char* writeWhole(char* at, long value) { return std::to_chars(at, at + 24, value).ptr; }

}  // namespace

char* writeArticleCsvRow(char* at, int n, std::span<const char, articleRecordSize> stored) {
    const ArticleView record = viewArticle(stored);
    for (const ArticleColumn& column : articleColumns) {
        if (column.kind != ColumnKind::recordNumber) *at++ = ';';
        switch (column.kind) {
            case ColumnKind::recordNumber: at = writeWhole(at, n); break;
            case ColumnKind::text:
                *at++ = '"';
                at = writeCellText(at, record.*column.textView, true);
                *at++ = '"';
                break;
            case ColumnKind::single: at = writeNumberText(at, record.*column.singleView, ','); break;
            case ColumnKind::int16: at = writeWhole(at, record.rZahl); break;
        }
    }
    *at++ = '\r';
    *at++ = '\n';
    return at;
}
