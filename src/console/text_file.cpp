#include "console/text_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

#include "platform/dos_names.h"
#include "platform/file_io.h"

TextFileWriter::TextFileWriter(std::filesystem::path path) : path_(std::move(path)) {
    descriptor_ = ::open(path_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (descriptor_ < 0) throw fileFailure(path_, errno);
    buffer_.reserve(flushThreshold);
}

TextFileWriter::TextFileWriter(std::filesystem::path path, Durability durability)
    : path_(std::move(path)), replacement_(std::in_place, path_), durability_(durability) {
    buffer_.reserve(flushThreshold);
}

TextFileWriter::~TextFileWriter() {
    // An unfinished replacement is dropped by its own destructor.
    if (descriptor_ < 0) return;
    try {
        close();
    } catch (...) {
        // A file left unclosed by a failure elsewhere: that failure is the one
        // that gets reported.
    }
}

void TextFileWriter::writeLarge(std::string_view bytes) {
    // What was collected goes first; a piece as large as the buffer then goes
    // out at once.
    flush();
    if (bytes.size() < flushThreshold) {
        buffer_.append(bytes);
    } else if (replacement_) {
        replacement_->write(bytes);
    } else {
        writeAll(descriptor_, path_, bytes);
    }
}

void TextFileWriter::flush() {
    if (replacement_)
        replacement_->write(buffer_);
    else
        writeAll(descriptor_, path_, buffer_);
    buffer_.clear();
}

void TextFileWriter::close() {
    if (replacement_) {
        // Whatever happens, the writer is closed afterwards; a failure has
        // removed the new file and left the old one.
        std::optional<ReplacementFile> replacement = std::move(replacement_);
        replacement_.reset();
        replacement->write(buffer_);
        buffer_.clear();
        replacement->commit(durability_);
        return;
    }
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
