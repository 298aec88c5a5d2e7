/*
 * Takes and gives up the lock on the open article file. openAndHold opens the file and hold tries
 * for the lock until it is granted or the time is up. holdsCurrentFile then compares what was
 * locked with what the path names now, and a difference starts the round again. An ArticleFileHold
 * keeps only the descriptor's number and does not close it, so the file has to stay open for as
 * long as the hold is to last.
 */
#include "exchange/article_lock.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>

#include <cerrno>
#include <utility>

#include "platform/codepage.h"
#include "platform/dos_names.h"
#include "platform/failures.h"

namespace {

constexpr int attempts = 50;  // every 100 ms: five seconds in all

ArticleFileHold hold(int descriptor, short type, const std::string& shownName) {
    struct flock lock {};
    lock.l_type = type;
    lock.l_whence = SEEK_SET;
    for (int attempt = 0; attempt < attempts; ++attempt) {
        if (::fcntl(descriptor, F_OFD_SETLK, &lock) == 0) return ArticleFileHold(descriptor);
        // A lock held elsewhere or an interrupted call is worth another try; other errors are
        // reported at once.
        if (errno != EAGAIN && errno != EACCES && errno != EINTR) throw fileFailure(shownName, errno);
        ::poll(nullptr, 0, 100);
    }
    throw FileFailure(std::string("Die Datei wird gerade von einem anderen Programm benutzt"_dos), shownName);
}

// Whether the open descriptor is still the file at path.
bool holdsCurrentFile(int descriptor, const std::filesystem::path& path) {
    struct stat held {}, named {};
    if (::fstat(descriptor, &held) != 0 || ::stat(path.c_str(), &named) != 0) return false;
    // A file renamed into place has another inode, even under the same name.
    return held.st_dev == named.st_dev && held.st_ino == named.st_ino;
}

}  // namespace

// The source is left with -1, so its destructor does not unlock what this object now holds.
ArticleFileHold::ArticleFileHold(ArticleFileHold&& other) noexcept : descriptor_(std::exchange(other.descriptor_, -1)) {}

ArticleFileHold& ArticleFileHold::operator=(ArticleFileHold&& other) noexcept {
    if (this != &other) {
        release();
        descriptor_ = std::exchange(other.descriptor_, -1);
    }
    return *this;
}

ArticleFileHold::~ArticleFileHold() { release(); }

void ArticleFileHold::release() {
    if (descriptor_ < 0) return;
    struct flock lock {};
    lock.l_type = F_UNLCK;
    lock.l_whence = SEEK_SET;
    ::fcntl(descriptor_, F_OFD_SETLK, &lock);
    descriptor_ = -1;
}

ArticleFileHold openAndHold(ArticleFile& file, const std::function<ArticleFile()>& open, HoldFor purpose) {
    const short type = purpose == HoldFor::exporting ? F_RDLCK : F_WRLCK;
    constexpr int reopenings = 10;
    for (int attempt = 0;; ++attempt) {
        file = open();
        ArticleFileHold held = hold(file.fd, type, file.path.string());
        if (holdsCurrentFile(file.fd, file.path) || attempt == reopenings) return held;
    }
}
