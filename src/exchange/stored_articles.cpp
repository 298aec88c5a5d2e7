/*
 * Gives access to fixed-size article records, either from memory or from an open file. In file
 * mode, lookups by number go through a window that slides forward; once a lookup falls before it,
 * the object switches for good to a copy of the whole file, which lookups and walks then share.
 * The walks use a buffer of their own until then, so they can run between lookups without
 * disturbing the window.
 */
#include "exchange/stored_articles.h"

#include <algorithm>

#include "platform/file_io.h"

namespace {

constexpr std::size_t windowSize = std::size_t{1} << 20;
// A window starts on a page of the file, so that the kernel copies it from
// and to the same place in a page (see ReadBuffer).
constexpr std::size_t pageSize = 4096;

}  // namespace

StoredArticles::StoredArticles(int descriptor, std::filesystem::path path, std::size_t size)
    : descriptor_(descriptor), path_(std::move(path)), size_(size) {}

StoredArticles::StoredArticles(std::string_view bytes) : size_(bytes.size()), whole_(bytes), wholeRead_(true) {}

StoredRecord StoredArticles::record(int n) {
    const std::size_t offset = static_cast<std::size_t>(n - 1) * articleRecordSize;
    if (!wholeRead_) {
        // The window starts out as the empty range 0 to 0, so the first lookup takes the other
        // branch and loads it. The range of n is not checked here.
        if (offset < windowStart_) readWhole();
        else if (offset + articleRecordSize > windowEnd_) moveWindow(offset);
    }
    const char* const bytes = wholeRead_ ? whole_.data() + offset : window_.get() + (offset - windowStart_);
    return StoredRecord(bytes, articleRecordSize);
}

void StoredArticles::moveWindow(std::size_t offset) {
    if (!window_) window_ = makeReadBuffer(windowSize);
    // Rounding down keeps the wanted record inside: offset 5000 gives a start of 4096.
    windowStart_ = offset / pageSize * pageSize;
    windowEnd_ = std::min(size_, windowStart_ + windowSize);
    readAt(descriptor_, path_, window_.get(), windowEnd_ - windowStart_, static_cast<off_t>(windowStart_));
}

void StoredArticles::readWhole() {
    wholeBuffer_ = makeReadBuffer(size_);
    preferHugePages(wholeBuffer_, size_);
    if (size_ > 0) readAt(descriptor_, path_, wholeBuffer_.get(), size_, 0);
    whole_ = std::string_view(wholeBuffer_.get(), size_);
    wholeRead_ = true;
    // Lookups now go to whole_, so the window's memory can go, and with it the bytes of a record
    // handed out earlier.
    window_ = ReadBuffer();
}

void StoredArticles::readPieces(std::size_t offset, std::size_t length, std::size_t pieceSize,
                                const std::function<void(std::string_view piece)>& take) {
    if (wholeRead_) {
        if (length > 0) take(whole_.substr(offset, length));
        return;
    }
    // The next read overwrites this buffer, so take must not keep the view it is given.
    const ReadBuffer piece = makeReadBuffer(pieceSize);
    for (const std::size_t end = offset + length; offset < end;) {
        const std::size_t size = std::min(pieceSize, end - offset);
        readAt(descriptor_, path_, piece.get(), size, static_cast<off_t>(offset));
        take(std::string_view(piece.get(), size));
        offset += size;
    }
}

void StoredArticles::forEachPiece(std::size_t offset, std::size_t length, const std::function<void(std::string_view piece)>& take) {
    readPieces(offset, length, windowSize, take);
}

void StoredArticles::forEachRecord(const std::function<void(int n, StoredRecord record)>& take) {
    int n = 0;
    // Pieces of whole records.
    readPieces(0, static_cast<std::size_t>(count()) * articleRecordSize, windowSize / articleRecordSize * articleRecordSize,
               [&](std::string_view piece) {
                   // The total and the piece size are both multiples of the record size, so no
                   // record straddles two pieces.
                   for (std::size_t at = 0; at < piece.size(); at += articleRecordSize)
                       take(++n, StoredRecord(piece.data() + at, articleRecordSize));
               });
}
