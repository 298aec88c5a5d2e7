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
        if (errno != EAGAIN && errno != EACCES && errno != EINTR) throw fileFailure(shownName, errno);
        ::poll(nullptr, 0, 100);
    }
    throw FileFailure(std::string("Die Datei wird gerade von einem anderen Programm benutzt"_dos), shownName);
}

}  // namespace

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

ArticleFileHold holdArticleFileForExport(int descriptor, const std::string& shownName) {
    return hold(descriptor, F_RDLCK, shownName);
}

ArticleFileHold holdArticleFileForImport(int descriptor, const std::string& shownName) {
    return hold(descriptor, F_WRLCK, shownName);
}

bool holdsCurrentFile(int descriptor, const std::string& path) {
    struct stat held {}, named {};
    if (::fstat(descriptor, &held) != 0 || ::stat(path.c_str(), &named) != 0) return false;
    return held.st_dev == named.st_dev && held.st_ino == named.st_ino;
}
