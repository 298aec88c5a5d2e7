#pragma once
// A text file being written: collected in memory and handed to the system in
// large writes. Every failure of the file is a FileFailure with the German
// reason.

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "platform/replacement_file.h"

// The column of a text file after bytes were written at column: 1 + the
// characters of code 32 and above written since the last CR; control
// characters do not move it.
inline int columnAfter(int column, std::string_view bytes) {
    // Most texts hold no control character, so eight bytes at a time each
    // move the column by one while none of them is below 32. Subtracting 32
    // from every byte borrows out of a byte exactly when it is below 32, and
    // then leaves its top bit set where the byte's own top bit was clear:
    // the test finds such a byte and never one that is not there.
    constexpr std::uint64_t ones = 0x0101010101010101ull, highs = 0x8080808080808080ull;
    std::size_t i = 0;
    for (; i + 8 <= bytes.size(); i += 8) {
        std::uint64_t word;
        std::memcpy(&word, bytes.data() + i, sizeof word);
        if (((word - 32 * ones) & ~word & highs) != 0) break;
        column += 8;
    }
    for (; i < bytes.size(); ++i) {
        if (bytes[i] == '\r')
            column = 1;
        else
            column += static_cast<unsigned char>(bytes[i]) >= 32 ? 1 : 0;
    }
    return column;
}

class TextFileWriter {
public:
    // path is the file's real path, already resolved (resolveDosPath). The
    // file is created empty; an existing file is emptied at once.
    explicit TextFileWriter(std::filesystem::path path);
    // The file takes the place of an existing one only at close(), so the old
    // file stays whole until the new one is complete; a writer destroyed
    // without close() leaves the old file as it was.
    TextFileWriter(std::filesystem::path path, Durability durability);
    ~TextFileWriter();  // written in place: closes quietly when close() was not called
    TextFileWriter(const TextFileWriter&) = delete;
    TextFileWriter& operator=(const TextFileWriter&) = delete;

    // Small pieces are collected in the buffer; what does not fit behind
    // them goes out through writeLarge.
    void write(std::string_view bytes) {
        column_ = columnAfter(column_, bytes);
        if (buffer_.size() + bytes.size() <= flushThreshold)
            buffer_.append(bytes);
        else
            writeLarge(bytes);
    }
    // Writes what is still buffered and closes; a failure throws. Closing
    // writes nothing of its own (no Ctrl-Z, no line end).
    void close();

    int column() const { return column_; }
    bool isOpen() const { return descriptor_ >= 0 || replacement_.has_value(); }
    const std::filesystem::path& path() const { return path_; }

    // Reports and lists are small; a buffer of this size makes one or two
    // system calls of almost every file.
    static constexpr std::size_t flushThreshold = 64 * 1024;

private:
    void writeLarge(std::string_view bytes);
    void flush();

    std::filesystem::path path_;
    int descriptor_ = -1;
    std::optional<ReplacementFile> replacement_;
    Durability durability_ = Durability::Cached;
    std::string buffer_;
    int column_ = 1;
};

// A text file's contents collected in memory, with a file's column rule, for
// a file that is written whole once it is complete.
struct TextBuffer {
    std::string text;
    int column = 1;

    void write(std::string_view bytes) {
        column = columnAfter(column, bytes);
        text.append(bytes);
    }
    void writeBlanks(int count) {
        column += count;
        text.append(static_cast<std::size_t>(count), ' ');
    }
};
