#pragma once
// The stored records of the article file as an import looks at them. They
// are read in file order through a window of a megabyte that moves on with
// the rows, so that a sheet in the order of the file (as the export writes
// it) needs no copy of the whole file in memory; the first look back before
// the window has the file read whole, once. The import holds the file's lock
// meanwhile, so every read sees the same file.

#include <cstddef>
#include <filesystem>
#include <functional>
#include <span>
#include <string_view>

#include "articles/article_record.h"
#include "platform/read_buffer.h"

using StoredRecord = std::span<const char, articleRecordSize>;

class StoredArticles {
public:
    // The first size bytes of the open file (path names it in failures).
    StoredArticles(int descriptor, std::filesystem::path path, std::size_t size);
    // Bytes in memory, which must outlive this.
    explicit StoredArticles(std::string_view bytes);

    // Every byte, a partial record at the end included.
    std::size_t size() const { return size_; }
    // The whole records.
    int count() const { return static_cast<int>(size_ / articleRecordSize); }

    // Record n (1 ... count); valid until the next call.
    StoredRecord record(int n);
    // Every record in file order, without moving the window.
    void forEachRecord(const std::function<void(int n, StoredRecord record)>& take);
    // The bytes from offset on, length of them, handed to take in pieces.
    void forEachPiece(std::size_t offset, std::size_t length, const std::function<void(std::string_view piece)>& take);

private:
    void readWhole();
    void moveWindow(std::size_t offset);
    void readPieces(std::size_t offset, std::size_t length, std::size_t pieceSize,
                    const std::function<void(std::string_view piece)>& take);

    int descriptor_ = -1;
    std::filesystem::path path_;
    std::size_t size_ = 0;
    std::string_view whole_;  // every byte, once they are in memory
    bool wholeRead_ = false;
    ReadBuffer wholeBuffer_;
    ReadBuffer window_;
    std::size_t windowStart_ = 0, windowEnd_ = 0;  // the file's bytes the window holds
};
