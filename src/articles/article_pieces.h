#pragma once
// Scans that look at every record in file order read the article file a
// piece of about a megabyte at a time rather than one record per read, and
// test the stored bytes directly. When a scan stops, the record it stopped
// on goes into the record buffer, which then holds what reading record by
// record would have left there.
//
// A piece holds the file as it was when the piece was read: a scan that
// writes a record reads from then on with readArticle, which sees the
// written bytes.

#include <cstring>
#include <memory>
#include <string_view>

#include "articles/article_file.h"
#include "platform/read_buffer.h"

// The offsets of the fields the scans test in the stored bytes.
namespace storedField {
inline constexpr std::size_t articleNumber = 0, value1 = 41, value2 = 55, description1 = 69, tag = 129,
                             orderNumber1 = 152, orderNumber2 = 186, orderNumber3 = 220;
}

struct ArticlePieces {
    ArticleFile* file = nullptr;
    ReadBuffer bytes;  // records first ... last as stored
    int first = 1;
    int last = 0;
};

ArticlePieces readInPieces(ArticleFile& file);

// Reads the piece of records that starts at n (1 ... count).
void readPieceAt(ArticlePieces& pieces, int n);

// The 258 stored bytes of record n (1 ... count). Reads the piece that
// starts at n when n is not held.
inline const char* storedArticle(ArticlePieces& pieces, int n) {
    if (n < pieces.first || n > pieces.last) readPieceAt(pieces, n);
    return pieces.bytes.get() + static_cast<std::size_t>(n - pieces.first) * articleRecordSize;
}

// Record n, which must be held, into buffer: the record a scan stops on.
void takeArticle(const ArticlePieces& pieces, int n, ArticleRecord& buffer);

inline bool hasStoredTag(const char* record) {
    return std::memcmp(record + storedField::tag, articleTag.data(), articleTag.size()) == 0;
}
