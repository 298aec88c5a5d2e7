#include "articles/article_number.h"

#include <algorithm>
#include <memory>
#include <span>
#include <string_view>

#include "console/format.h"
#include "console/text_ops.h"
#include "platform/read_buffer.h"

namespace {

// The search reads the file about a megabyte at a time and looks at the
// stored bytes; only the record it ends on is decoded into the buffer, which
// then holds what reading the records one by one would have left there.
constexpr int recordsPerPiece = 4096;
constexpr std::size_t numberWidth = 13;
constexpr std::size_t tagOffset = 129;

std::string_view withoutBlanks(std::string_view text) {
    const std::size_t first = text.find_first_not_of(' ');
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

bool matches(const char* record, int recordNumber, std::string_view number) {
    if (withoutBlanks(std::string_view(record, numberWidth)) == number) return true;
    return number.starts_with("sa") && number == "sa" + formatNumber(static_cast<float>(recordNumber));
}

bool tagged(const char* record) { return std::string_view(record + tagOffset, articleTag.size()) == articleTag; }

ArticleRecord decoded(const char* record) {
    return decodeArticle(std::span<const char, articleRecordSize>(record, articleRecordSize));
}

}  // namespace

NumberLookup findArticleNumber(ArticleFile& file, const std::string& numberText, ArticleRecord& buffer) {
    const int count = articleCount(file);
    // A new article is stored trimmed, so " 1001" is the article 1001.
    const std::string_view number = withoutBlanks(numberText);
    // Not zeroed: every byte is read into before it is looked at.
    const std::size_t pieceRecords = static_cast<std::size_t>(std::min(count, recordsPerPiece));
    const auto piece = makeReadBuffer(pieceRecords * articleRecordSize);
    for (int first = 1; first <= count; first += recordsPerPiece) {
        const int last = std::min(count, first + recordsPerPiece - 1);
        readArticleRange(file, first, last, piece.get());
        const char* record = piece.get();
        for (int r = first; r <= last; ++r, record += articleRecordSize) {
            if (!tagged(record)) endOnDamagedArticle(file, r);
            if (matches(record, r, number)) {
                buffer = decoded(record);
                return {true, r};
            }
        }
        if (last == count) buffer = decoded(record - articleRecordSize);
    }
    return {};
}

std::string nextArticleNumber(const std::string& articleNumber) {
    return trimBlanks(formatNumber(parseNumber(articleNumber) + 1), Trim::Left);
}
