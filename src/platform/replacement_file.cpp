#include "platform/replacement_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <system_error>
#include <utility>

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

// One fixed name per target, hidden and not ending in the target's
// extension, so that no directory listing of the program shows it. A file
// left there by a killed program is taken over by the next replacement of
// the same target instead of piling up.
fs::path besideName(const fs::path& target) {
    return target.parent_path() / ("." + target.filename().string() + ".neu");
}

}  // namespace

ReplacementFile::ReplacementFile(const fs::path& target)
    : target_(realTarget(target)), temporary_(besideName(target_)) {
    // A directory cannot be renamed over; found now, before anything is written.
    std::error_code error;
    if (fs::is_directory(target_, error)) throw fileFailure(target_, EISDIR);
    descriptor_ = ::open(temporary_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (descriptor_ < 0) throw fileFailure(target_, errno);
}

ReplacementFile::ReplacementFile(ReplacementFile&& other) noexcept
    : target_(std::move(other.target_)),
      temporary_(std::move(other.temporary_)),
      descriptor_(std::exchange(other.descriptor_, -1)) {}

ReplacementFile::~ReplacementFile() { discard(); }

void ReplacementFile::write(std::string_view bytes) { writeAll(descriptor_, target_, bytes); }

void ReplacementFile::discard() {
    if (descriptor_ < 0) return;
    ::close(descriptor_);
    descriptor_ = -1;
    ::unlink(temporary_.c_str());
}

void ReplacementFile::commit(Durability durability) {
    // The failure names the target: that is the file the user knows.
    auto fail = [this](int error) {
        discard();
        return fileFailure(target_, error);
    };
    struct stat status {};
    if (::stat(target_.c_str(), &status) == 0 && ::fchmod(descriptor_, status.st_mode & 07777) != 0)
        throw fail(errno);
    if (durability == Durability::Flushed && ::fsync(descriptor_) != 0) throw fail(errno);
    const int descriptor = std::exchange(descriptor_, -1);
    if (::close(descriptor) != 0) {
        const int error = errno;
        ::unlink(temporary_.c_str());
        throw fileFailure(target_, error);
    }
    if (::rename(temporary_.c_str(), target_.c_str()) != 0) {
        const int error = errno;
        ::unlink(temporary_.c_str());
        throw fileFailure(target_, error);
    }
}

void checkReplaceable(const fs::path& target) {
    ReplacementFile probe(target);
    probe.discard();
}

void replaceFile(const fs::path& target, std::string_view bytes, Durability durability) {
    ReplacementFile file(target);
    file.write(bytes);
    file.commit(durability);
}
