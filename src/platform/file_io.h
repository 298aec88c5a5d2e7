#pragma once
// Reading and writing whole byte runs through POSIX descriptors: the loops
// that retry interrupted and short transfers, in one place. Every fault is a
// FileFailure naming the path, in the program's German wording.

#include <sys/types.h>

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

// Everything the file at path holds.
std::string readWholeFile(const std::filesystem::path& path);

// Makes the file at path hold exactly bytes: created when missing, otherwise
// written over in place and cut to their length, so that it stays the same
// file (its permissions and links kept).
void writeWholeFile(const std::filesystem::path& path, std::string_view bytes);

// Exactly size bytes from offset of the open file descriptor (path names it
// in failures); a file that ends before them is an I/O fault.
void readAt(int descriptor, const std::filesystem::path& path, char* out, std::size_t size, off_t offset);

// All of bytes at the descriptor's current position.
void writeAll(int descriptor, const std::filesystem::path& path, std::string_view bytes);

// All of bytes at offset.
void writeAt(int descriptor, const std::filesystem::path& path, std::string_view bytes, off_t offset);
