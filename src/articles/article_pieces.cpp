#include "articles/article_pieces.h"

#include <algorithm>
#include <span>

namespace {
constexpr int recordsPerPiece = 4096;  // about 1 MiB of the file at a time
}

ArticlePieces readInPieces(ArticleFile& file) {
    ArticlePieces pieces;
    pieces.file = &file;
    return pieces;
}

void readPieceAt(ArticlePieces& pieces, int n) {
    const int count = articleCount(*pieces.file);
    const int last = std::min(count, n + recordsPerPiece - 1);
    // A small file takes a small piece; the first piece sets the size for all.
    if (!pieces.bytes)
        pieces.bytes = makeReadBuffer(
            static_cast<std::size_t>(std::min(count, recordsPerPiece)) * articleRecordSize);
    // Each piece is read whole under a shared lock, so that no record in it
    // is met half written; a scan that waits for keys between pieces holds
    // no lock while it waits.
    const FileLock lock = lockWholeFile(pieces.file->fd, LockMode::Shared, pieces.file->path.string());
    readArticleRange(*pieces.file, n, last, pieces.bytes.get());
    pieces.first = n;
    pieces.last = last;
}

void takeArticle(const ArticlePieces& pieces, int n, ArticleRecord& buffer) {
    const char* record = pieces.bytes.get() + static_cast<std::size_t>(n - pieces.first) * articleRecordSize;
    buffer = decodeArticle(std::span<const char, articleRecordSize>(record, articleRecordSize));
}
