/*
 * Moves bytes between files and memory through descriptors and turns failed system calls into
 * FileFailure by way of fileFailure. The whole-file, file-start and piecewise readers open through
 * openRegularFile, which rejects anything but regular files, and loop until read reports the end.
 * FileForReading and InPlaceFile each own a descriptor and work at explicit offsets through readAt
 * and writeAt. An InPlaceFile is written front to back and needs finish() at the end, which sets
 * the file's final length and reports a failing close.
 */
#include "platform/file_io.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

#include "platform/codepage.h"
#include "platform/dos_names.h"
#include "platform/read_buffer.h"

namespace {

// Closes the descriptor on every way out of a read.
struct OpenForReading {
    // If openRegularFile throws, this destructor does not run; openRegularFile has then closed the
    // descriptor itself.
    explicit OpenForReading(const std::filesystem::path& path) : descriptor(openRegularFile(path, O_RDONLY)) {}
    ~OpenForReading() { ::close(descriptor); }
    OpenForReading(const OpenForReading&) = delete;
    OpenForReading& operator=(const OpenForReading&) = delete;
    int descriptor;
};

// The change time becomes one number of nanoseconds: 2 s and 5 ns give 2000000005.
FileVersion versionOf(const struct stat& status) {
    return {static_cast<std::uintmax_t>(status.st_dev), static_cast<std::uintmax_t>(status.st_ino),
            static_cast<std::uintmax_t>(status.st_size),
            static_cast<std::int64_t>(status.st_mtim.tv_sec) * 1'000'000'000 + status.st_mtim.tv_nsec};
}

// A write of zero bytes makes no progress; the disk is taken to be full.
int writeFault(ssize_t result) { return result < 0 ? errno : ENOSPC; }

// The shift gives whole megabytes, so 4194304 is shown as 4. No errno is passed, which makes
// failureCause show this text as the reason.
FileFailure tooLarge(const std::filesystem::path& path, std::size_t limit) {
    return FileFailure(std::string("größer als "_dos) + std::to_string(limit >> 20) + " MB, wird nicht gelesen",
                       path.string());
}

// One read of at most size bytes, taken again when a signal broke it off;
// 0 at the file's end.
std::size_t readUpTo(int descriptor, const std::filesystem::path& path, char* out, std::size_t size) {
    for (;;) {
        const ssize_t got = ::read(descriptor, out, size);
        if (got >= 0) return static_cast<std::size_t>(got);
        if (errno != EINTR) throw fileFailure(path, errno);
    }
}

}  // namespace

// Asks the open descriptor rather than the path, so the answer holds for the very file that will
// be used. The directory test is needed because opening a directory with O_RDONLY succeeds.
void requireRegularFile(int descriptor, const std::filesystem::path& path) {
    struct stat status {};
    if (::fstat(descriptor, &status) != 0) throw fileFailure(path, errno);
    if (S_ISDIR(status.st_mode)) throw fileFailure(path, EISDIR);
    if (!S_ISREG(status.st_mode)) throw notRegularFile(path);
}

// The type is known only after the open, so the open itself must do no harm: O_NOCTTY keeps a
// terminal at path from becoming the controlling one. The mode matters only when flags create a
// file.
int openRegularFile(const std::filesystem::path& path, int flags, mode_t mode) {
    // Without O_NONBLOCK, opening a FIFO waits for its other end; with it a
    // FIFO that nobody reads refuses a writer with ENXIO, as a socket does.
    const int descriptor = ::open(path.c_str(), flags | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, mode);
    // Tested before the general case, because fileFailure would word ENXIO as a device fault.
    if (descriptor < 0 && errno == ENXIO) throw notRegularFile(path);
    if (descriptor < 0) throw fileFailure(path, errno);
    // Nothing owns the descriptor yet, so it has to be closed here before the failure goes on.
    try {
        requireRegularFile(descriptor, path);
    } catch (...) {
        ::close(descriptor);
        throw;
    }
    // Back to ordinary waits, which a regular file never needs anyway.
    ::fcntl(descriptor, F_SETFL, ::fcntl(descriptor, F_GETFL) & ~O_NONBLOCK);
    return descriptor;
}

FileFailure notRegularFile(const std::filesystem::path& path) { return FileFailure("ist keine normale Datei", path.string()); }

std::string readWholeFile(const std::filesystem::path& path, std::size_t limit) {
    const OpenForReading file(path);
    struct stat status {};
    if (::fstat(file.descriptor, &status) != 0) throw fileFailure(path, errno);
    const auto size = static_cast<std::uintmax_t>(status.st_size);
    if (size > limit) throw tooLarge(path, limit);
    // Room for one byte more than the file has, so that the end shows in the
    // same read; a file that grows meanwhile gets more room, up to the limit.
    std::string content(static_cast<std::size_t>(size) + 1, '\0');
    std::size_t filled = 0;
    for (;;) {
        // A full buffer must grow before the next read: a read of zero bytes returns 0 and would
        // pass for the end of the file. A file that reports size 0 but holds 3 bytes goes through
        // buffers of 1, 2 and 4.
        if (filled == content.size()) {
            if (filled > limit) throw tooLarge(path, limit);
            content.resize(2 * content.size());
        }
        const std::size_t got = readUpTo(file.descriptor, path, content.data() + filled, content.size() - filled);
        if (got == 0) break;
        filled += got;
    }
    content.resize(filled);
    return content;
}

std::string readFileStart(const std::filesystem::path& path, std::size_t size) {
    const OpenForReading file(path);
    std::string start(size, '\0');
    std::size_t filled = 0;
    // A read may deliver less than asked, so only 0 means the end. With size 0 nothing is read,
    // but the file must still open.
    while (filled < size) {
        const std::size_t got = readUpTo(file.descriptor, path, start.data() + filled, size - filled);
        if (got == 0) break;
        filled += got;
    }
    start.resize(filled);
    return start;
}

void readInPieces(const std::filesystem::path& path, const std::function<void(std::string_view piece)>& take) {
    constexpr std::size_t pieceSize = 1 << 20;
    const OpenForReading file(path);
    const ReadBuffer piece = makeReadBuffer(pieceSize);
    for (;;) {
        const ssize_t got = ::read(file.descriptor, piece.get(), pieceSize);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) throw fileFailure(path, errno);
        if (got == 0) return;
        // The view is valid only during this call, since the next read overwrites the buffer.
        // Pieces may be shorter than pieceSize and may split a line, and an empty file gives none.
        take(std::string_view(piece.get(), static_cast<std::size_t>(got)));
    }
}

void writeWholeFile(const std::filesystem::path& path, std::string_view bytes) {
    InPlaceFile file(path);
    // Writing 4 bytes over a file of 10 leaves the old last 6 in place until finish() cuts them
    // off.
    file.write(bytes);
    file.finish();
}

FileForReading::FileForReading(std::filesystem::path path) : path_(std::move(path)) {
    descriptor_ = ::open(path_.c_str(), O_RDONLY | O_CLOEXEC);
    if (descriptor_ < 0) throw fileFailure(path_, errno);
    struct stat status {};
    if (::fstat(descriptor_, &status) != 0) {
        // Kept aside because close may change errno. The close is done by hand, as the destructor
        // does not run when the constructor throws.
        const int error = errno;
        ::close(descriptor_);
        throw fileFailure(path_, error);
    }
    version_ = versionOf(status);
}

// Looks at the file opened at construction, even if path_ has since come to name another one.
FileVersion FileForReading::currentVersion() const {
    struct stat status {};
    if (::fstat(descriptor_, &status) != 0) throw fileFailure(path_, errno);
    return versionOf(status);
}

FileForReading::~FileForReading() { ::close(descriptor_); }

void FileForReading::read(char* out, std::size_t size, off_t offset) const { readAt(descriptor_, path_, out, size, offset); }

InPlaceFile::InPlaceFile(std::filesystem::path path) : path_(std::move(path)) {
    // The permission bits apply only to a newly created file and are reduced by the umask, with
    // 022 to 0644.
    descriptor_ = ::open(path_.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0666);
    if (descriptor_ < 0) throw fileFailure(path_, errno);
}

InPlaceFile::~InPlaceFile() {
    if (descriptor_ >= 0) ::close(descriptor_);
}

void InPlaceFile::write(std::string_view bytes) {
    writeAt(descriptor_, path_, bytes, written_);
    // Advanced only after writeAt has written everything. Writes of 3 and 4 bytes land at offsets
    // 0 and 3 and leave 7, the length finish() cuts to.
    written_ += static_cast<off_t>(bytes.size());
}

FileVersion InPlaceFile::finish() {
    struct stat status {};
    if (::fstat(descriptor_, &status) != 0) throw fileFailure(path_, errno);
    // Only regular files have a length to cut; ftruncate would fail on a device such as /dev/null.
    if (S_ISREG(status.st_mode) && ::ftruncate(descriptor_, written_) != 0) throw fileFailure(path_, errno);
    // Taken again because the cut can change both size and time, and while the descriptor is still
    // open.
    if (::fstat(descriptor_, &status) != 0) throw fileFailure(path_, errno);
    // The member is set to -1 before the result is known, so the destructor does not close the
    // same number again when close fails.
    if (::close(std::exchange(descriptor_, -1)) != 0) throw fileFailure(path_, errno);
    return versionOf(status);
}

void readAt(int descriptor, const std::filesystem::path& path, char* out, std::size_t size, off_t offset) {
    std::size_t done = 0;
    while (done < size) {
        const ssize_t got = ::pread(descriptor, out + done, size - done, offset + static_cast<off_t>(done));
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) throw fileFailure(path, errno);
        // The end came before size bytes were read; going on would loop forever.
        if (got == 0) throw fileFailure(path, EIO);
        done += static_cast<std::size_t>(got);
    }
}

void writeAll(int descriptor, const std::filesystem::path& path, std::string_view bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t put = ::write(descriptor, bytes.data() + done, bytes.size() - done);
        if (put < 0 && errno == EINTR) continue;
        // EINTR has been dealt with above, so what arrives here is a real error or a write without
        // progress. Bytes already written stay in the file.
        if (put <= 0) throw fileFailure(path, writeFault(put));
        done += static_cast<std::size_t>(put);
    }
}

void writeAt(int descriptor, const std::filesystem::path& path, std::string_view bytes, off_t offset) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        // Both the pointer and the offset move on by done: after 3 of 10 bytes at offset 100, the
        // next call writes 7 at 103. The descriptor's own position is not moved.
        const ssize_t put = ::pwrite(descriptor, bytes.data() + done, bytes.size() - done, offset + static_cast<off_t>(done));
        if (put < 0 && errno == EINTR) continue;
        if (put <= 0) throw fileFailure(path, writeFault(put));
        done += static_cast<std::size_t>(put);
    }
}
