/*
 * Tests the article file's size first and then the tag of each record in order, and throws at the
 * first fault found. Both entry points pass a descriptor and a path to the same routine. One opens
 * the file by name and closes it again; the other borrows the caller's descriptor and leaves it
 * open.
 */
#include "articles/article_file_check.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cerrno>
#include <memory>

#include "articles/article_file.h"
#include "articles/article_pieces.h"
#include "platform/codepage.h"
#include "platform/dos_names.h"
#include "platform/file_io.h"
#include "platform/read_buffer.h"

namespace {

constexpr int recordsPerPiece = 4096;

// Closes the descriptor also when the check throws; a copy would close it a second time, so
// copying is ruled out.
struct ReadOnly {
    explicit ReadOnly(const std::filesystem::path& path) : fd(openRegularFile(path, O_RDONLY)) {}
    ~ReadOnly() { ::close(fd); }
    ReadOnly(const ReadOnly&) = delete;
    ReadOnly& operator=(const ReadOnly&) = delete;
    int fd;
};

}  // namespace

namespace {

void requireWholeFile(int fd, const std::filesystem::path& path) {
    struct stat status {};
    if (::fstat(fd, &status) != 0) throw fileFailure(path, errno);
    const auto size = static_cast<std::uintmax_t>(status.st_size);
    if (const std::uintmax_t tail = size % articleRecordSize; tail != 0)
        throw FileFailure(std::to_string(tail) + std::string(" Bytes hinter dem letzten ganzen Datensatz, die Datei ist unvollständig"_dos),
                          path.string());
    // The bound keeps the int sums of first and recordsPerPiece below from overflowing.
    if (size / articleRecordSize > static_cast<std::uintmax_t>(INT32_MAX / 4)) throw fileFailure(path, EFBIG);
    const auto count = static_cast<int>(size / articleRecordSize);
    const auto piece = makeReadBuffer(recordsPerPiece * articleRecordSize);
    for (int first = 1; first <= count; first += recordsPerPiece) {
        // 5000 records are read as 1 to 4096 and 4097 to 5000, the second piece from byte 4096 *
        // 258 = 1056768.
        const int last = std::min(count, first + recordsPerPiece - 1);
        readAt(fd, path, piece.get(), static_cast<std::size_t>(last - first + 1) * articleRecordSize,
               static_cast<off_t>(first - 1) * static_cast<off_t>(articleRecordSize));
        for (int n = first; n <= last; ++n)
            if (!hasStoredTag(piece.get() + static_cast<std::size_t>(n - first) * articleRecordSize))
                throw FileFailure("Datensatz " + std::to_string(n) + std::string(" ist beschädigt (ohne Kennung \"ST29\")"_dos),
                                  path.string());
    }
}

}  // namespace

void requireWholeArticleFile(const std::filesystem::path& workDir) {
    const std::filesystem::path path = resolveDosPath(workDir, articleFileName);
    const ReadOnly file(path);
    requireWholeFile(file.fd, path);
}

// The size is taken anew from the descriptor; file.count plays no part.
void requireWholeArticleFile(const ArticleFile& file) { requireWholeFile(file.fd, file.path); }
