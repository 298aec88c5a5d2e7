#include "platform/file_copy.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <system_error>

#include "platform/dos_names.h"
#include "platform/file_io.h"

namespace fs = std::filesystem;

namespace {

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
    const std::string content = readWholeFile(source);
    const fs::path real = realTarget(target);
    fs::path temporary;
    const int descriptor = createBeside(real, temporary);
    if (descriptor < 0) throw fileFailure(real, errno);
    try {
        struct stat status {};
        if (::stat(real.c_str(), &status) == 0 && ::fchmod(descriptor, status.st_mode & 07777) != 0)
            throw fileFailure(real, errno);
        writeAll(descriptor, real, content);
    } catch (...) {
        ::close(descriptor);
        ::unlink(temporary.c_str());
        throw;
    }
    if (::close(descriptor) != 0 || ::rename(temporary.c_str(), real.c_str()) != 0) {
        const int error = errno;
        ::unlink(temporary.c_str());
        throw fileFailure(real, error);
    }
}
