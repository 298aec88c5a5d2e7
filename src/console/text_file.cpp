#include "console/text_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "platform/dos_names.h"
#include "platform/file_io.h"

namespace {

// Reports and lists are small; a buffer of this size makes one or two
// system calls of almost every file.
constexpr std::size_t flushThreshold = 64 * 1024;

}  // namespace

TextFileWriter::TextFileWriter(std::filesystem::path path) : path_(std::move(path)) {
    descriptor_ = ::open(path_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (descriptor_ < 0) throw fileFailure(path_, errno);
    buffer_.reserve(flushThreshold);
}

TextFileWriter::~TextFileWriter() {
    if (descriptor_ < 0) return;
    try {
        close();
    } catch (...) {
        // A file left unclosed by a failure elsewhere: that failure is the one
        // that gets reported.
    }
}

void TextFileWriter::write(std::string_view bytes) {
    // Only what follows the last CR moves the column.
    std::string_view lastLine = bytes;
    if (const std::size_t lastCr = bytes.rfind('\r'); lastCr != std::string_view::npos) {
        column_ = 1;
        lastLine.remove_prefix(lastCr + 1);
    }
    column_ += static_cast<int>(std::count_if(lastLine.begin(), lastLine.end(),
                                              [](char byte) { return static_cast<unsigned char>(byte) >= 32; }));
    // Small pieces are collected; a piece as large as the buffer goes out at
    // once after what was collected before it.
    if (buffer_.size() + bytes.size() > flushThreshold) flush();
    if (bytes.size() >= flushThreshold)
        writeAll(descriptor_, path_, bytes);
    else
        buffer_.append(bytes);
}

void TextFileWriter::flush() {
    writeAll(descriptor_, path_, buffer_);
    buffer_.clear();
}

void TextFileWriter::close() {
    if (descriptor_ < 0) return;
    const int descriptor = descriptor_;
    try {
        flush();
    } catch (...) {
        descriptor_ = -1;
        buffer_.clear();
        ::close(descriptor);
        throw;
    }
    descriptor_ = -1;
    if (::close(descriptor) != 0) throw fileFailure(path_, errno);
}
