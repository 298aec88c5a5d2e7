#pragma once
// A text file being written: collected in memory and handed to the system in
// large writes. Every failure of the file is a FileFailure with the German
// reason.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "platform/replacement_file.h"

// The column of a text file after bytes were written at column: 1 + the
// characters of code 32 and above written since the last CR; control
// characters do not move it.
inline int columnAfter(int column, std::string_view bytes) {
    for (const char byte : bytes) {
        if (byte == '\r')
            column = 1;
        else
            column += static_cast<unsigned char>(byte) >= 32 ? 1 : 0;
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

    void write(std::string_view bytes);
    // Writes what is still buffered and closes; a failure throws. Closing
    // writes nothing of its own (no Ctrl-Z, no line end).
    void close();

    int column() const { return column_; }
    bool isOpen() const { return descriptor_ >= 0 || replacement_.has_value(); }
    const std::filesystem::path& path() const { return path_; }

private:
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
