#pragma once
// A text file being written: created empty (an existing file is replaced),
// collected in memory and handed to the system in large writes. Every failure
// of the file is a FileFailure with the German reason.

#include <filesystem>
#include <string>
#include <string_view>

class TextFileWriter {
public:
    // path is the file's real path, already resolved (resolveDosPath).
    explicit TextFileWriter(std::filesystem::path path);
    ~TextFileWriter();  // closes quietly when close() was not called
    TextFileWriter(const TextFileWriter&) = delete;
    TextFileWriter& operator=(const TextFileWriter&) = delete;

    void write(std::string_view bytes);
    // Writes what is still buffered and closes; a failure throws. Closing
    // writes nothing of its own (no Ctrl-Z, no line end).
    void close();

    // 1 + the characters of code 32 and above written since the last CR;
    // control characters do not move it.
    int column() const { return column_; }
    bool isOpen() const { return descriptor_ >= 0; }
    const std::filesystem::path& path() const { return path_; }

private:
    void flush();

    std::filesystem::path path_;
    int descriptor_ = -1;
    std::string buffer_;
    int column_ = 1;
};
