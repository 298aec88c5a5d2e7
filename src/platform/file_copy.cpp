#include "platform/file_copy.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <system_error>

#include "platform/dos_names.h"

namespace fs = std::filesystem;

namespace {

std::string readAll(const fs::path& path) {
    const int descriptor = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (descriptor < 0) throw fileFailure(path, errno);
    std::string content;
    char chunk[64 * 1024];
    for (;;) {
        const ssize_t got = ::read(descriptor, chunk, sizeof chunk);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) {
            const int error = errno;
            ::close(descriptor);
            throw fileFailure(path, error);
        }
        if (got == 0) break;
        content.append(chunk, static_cast<std::size_t>(got));
    }
    ::close(descriptor);
    return content;
}

bool writeAll(int descriptor, const std::string& bytes) {
    std::size_t written = 0;
    while (written < bytes.size()) {
        const ssize_t result = ::write(descriptor, bytes.data() + written, bytes.size() - written);
        if (result < 0 && errno == EINTR) continue;
        if (result <= 0) {
            if (result == 0) errno = ENOSPC;
            return false;
        }
        written += static_cast<std::size_t>(result);
    }
    return true;
}

// The file a link names, so that replacing it keeps the link.
fs::path realTarget(const fs::path& target) {
    std::error_code error;
    if (!fs::is_symlink(target, error)) return target;
    const fs::path real = fs::canonical(target, error);
    if (error) throw fileFailure(target, error.value());
    return real;
}

// A fresh file beside target whose name no other file has.
int createBeside(const fs::path& target, fs::path& created) {
    const std::string base = "." + target.filename().string() + ".kopie-";
    for (int attempt = 0;; ++attempt) {
        created = target.parent_path() / (base + std::to_string(::getpid()) + "-" + std::to_string(attempt));
        const int descriptor = ::open(created.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (descriptor >= 0 || errno != EEXIST || attempt >= 100) return descriptor;
    }
}

}  // namespace

void copyFileOver(const fs::path& source, const fs::path& target) {
    const std::string content = readAll(source);
    const fs::path real = realTarget(target);
    fs::path temporary;
    const int descriptor = createBeside(real, temporary);
    if (descriptor < 0) throw fileFailure(real, errno);

    struct stat status {};
    bool done = (::stat(real.c_str(), &status) != 0 || ::fchmod(descriptor, status.st_mode & 07777) == 0) &&
                writeAll(descriptor, content) && ::fsync(descriptor) == 0;
    int error = errno;
    if (::close(descriptor) != 0 && done) {
        done = false;
        error = errno;
    }
    if (done && ::rename(temporary.c_str(), real.c_str()) != 0) {
        done = false;
        error = errno;
    }
    if (!done) {
        ::unlink(temporary.c_str());
        throw fileFailure(real, error);
    }
}
