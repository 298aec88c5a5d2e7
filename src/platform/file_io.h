#pragma once
// Reading and writing whole byte runs through POSIX descriptors: the loops
// that retry interrupted and short transfers, in one place. Every fault is a
// FileFailure naming the path, in the program's German wording.

#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

#include "platform/failures.h"

// Opens path with flags (O_CLOEXEC added) when it is a regular file: a
// directory fails with "ist ein Verzeichnis", a FIFO, device or socket with
// "ist keine normale Datei", without waiting for a FIFO's other end. Every
// file the program reads goes through here.
int openRegularFile(const std::filesystem::path& path, int flags, mode_t mode = 0);
// The same test for a file open already.
void requireRegularFile(int descriptor, const std::filesystem::path& path);
FileFailure notRegularFile(const std::filesystem::path& path);

// Inputs a person writes (part lists, values files) are small; a file far
// larger than any of them is refused instead of being held in memory.
inline constexpr std::size_t typedInputLimit = std::size_t{4} << 20;

// Everything the regular file at path holds; a file of more than limit
// bytes is refused with a FileFailure that says so.
std::string readWholeFile(const std::filesystem::path& path, std::size_t limit = SIZE_MAX);

// The first bytes of the file at path, at most size of them (all it has when
// it is shorter).
std::string readFileStart(const std::filesystem::path& path, std::size_t size);

// The file at path read from start to end a megabyte at a time, each piece
// handed to take, so that a long file is never held whole.
void readInPieces(const std::filesystem::path& path, const std::function<void(std::string_view piece)>& take);

// Makes the file at path hold exactly bytes: created when missing, otherwise
// written over in place and cut to their length, so that it stays the same
// file (its permissions and links kept).
void writeWholeFile(const std::filesystem::path& path, std::string_view bytes);

// A file written over from its start, piece by piece, and cut to what was
// written when it is finished, so that a long file need not be held whole
// (writeWholeFile is the one-piece case). A missing file is created; an existing one
// stays the same file (its permissions and links kept) and is not emptied
// first: ext4 sends a file that was emptied and written again to the disk
// when it is closed, and emptying it again waits for that.
// What tells one state of a file from another: the file itself, its size
// and the time of its last change.
struct FileVersion {
    std::uintmax_t device = 0, inode = 0, size = 0;
    std::int64_t changed = 0;  // nanoseconds
    bool operator==(const FileVersion&) const = default;
};

class InPlaceFile {
public:
    explicit InPlaceFile(std::filesystem::path path);
    ~InPlaceFile();  // closes quietly when finish() was not reached
    InPlaceFile(const InPlaceFile&) = delete;
    InPlaceFile& operator=(const InPlaceFile&) = delete;

    void write(std::string_view bytes);
    // Cuts the file to what was written and closes it; a failure throws.
    // The version it is left in.
    FileVersion finish();

private:
    std::filesystem::path path_;
    int descriptor_ = -1;
    off_t written_ = 0;
};

// A file open for reading at offsets of the caller's choice, closed at the
// end of its scope. Opening a file that cannot be read throws.
class FileForReading {
public:
    explicit FileForReading(std::filesystem::path path);
    ~FileForReading();
    FileForReading(const FileForReading&) = delete;
    FileForReading& operator=(const FileForReading&) = delete;

    // The size and version when it was opened.
    std::uintmax_t size() const { return version_.size; }
    const FileVersion& version() const { return version_; }
    // The version it is in now, which a write since it was opened changes.
    FileVersion currentVersion() const;
    // Exactly size bytes from offset into out; a file that ends before them
    // is an I/O fault.
    void read(char* out, std::size_t size, off_t offset) const;
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
    int descriptor_ = -1;
    FileVersion version_;
};

// Exactly size bytes from offset of the open file descriptor (path names it
// in failures); a file that ends before them is an I/O fault.
void readAt(int descriptor, const std::filesystem::path& path, char* out, std::size_t size, off_t offset);

// All of bytes at the descriptor's current position.
void writeAll(int descriptor, const std::filesystem::path& path, std::string_view bytes);

// All of bytes at offset.
void writeAt(int descriptor, const std::filesystem::path& path, std::string_view bytes, off_t offset);
