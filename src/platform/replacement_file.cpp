#include "platform/replacement_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <csignal>
#include <optional>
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

// The names of the files beside target: hidden and not ending in the
// target's extension, so that no directory listing of the program shows
// them, and told apart by the machine and the process that writes them
// (".PLATIN_1.TXT.werkbank-4711-0.neu"), so that two programs writing the
// same target at once, on one machine or on two over a share, never meet.
struct BesideName {
    std::string prefix;  // "." + the target's name + "."
    std::string host;
};

std::string hostName() {
    char name[256] = {};
    if (::gethostname(name, sizeof name - 1) != 0 || name[0] == '\0') return "localhost";
    return name;
}

BesideName besideName(const fs::path& target) { return {"." + target.filename().string() + ".", hostName()}; }

std::string besideFile(const BesideName& name, long process, int number) {
    return name.prefix + name.host + "-" + std::to_string(process) + "-" + std::to_string(number) + ".neu";
}

// The process that wrote a file beside the target on this machine, when the
// name is one of ours; none for other names and other machines.
std::optional<long> writerOnThisHost(const BesideName& name, std::string_view file) {
    const std::string start = name.prefix + name.host + "-";
    if (!file.starts_with(start) || !file.ends_with(".neu")) return std::nullopt;
    const std::string_view rest = file.substr(start.size(), file.size() - start.size() - 4);  // "4711-0"
    const std::size_t dash = rest.find('-');
    const auto allDigits = [](std::string_view text) {
        return !text.empty() && text.size() <= 9 && text.find_first_not_of("0123456789") == std::string_view::npos;
    };
    if (dash == std::string_view::npos || !allDigits(rest.substr(0, dash)) || !allDigits(rest.substr(dash + 1)))
        return std::nullopt;
    return std::stol(std::string(rest.substr(0, dash)));
}

// Files left beside target by programs of this machine that were killed
// while they wrote it: their process is gone, so nobody renames them any
// more. Files of running programs, and of other machines (whose processes
// cannot be asked), stay.
void removeLeftovers(const fs::path& target, const BesideName& name) {
    std::error_code error;
    const fs::path directory = target.parent_path().empty() ? fs::path(".") : target.parent_path();
    const long self = ::getpid();
    for (fs::directory_iterator entry(directory, error), end; !error && entry != end; entry.increment(error)) {
        const std::string file = entry->path().filename().string();
        // The one fixed name that earlier versions used.
        const bool earlier = file == "." + target.filename().string() + ".neu";
        const std::optional<long> writer = writerOnThisHost(name, file);
        const bool gone = writer && *writer != self && ::kill(static_cast<pid_t>(*writer), 0) != 0 && errno == ESRCH;
        if (earlier || gone) ::unlink(entry->path().c_str());
    }
}

// Renames the new file over the target. ext4 starts writing out a file that
// a rename puts over an existing one, so that a power cut does not leave it
// empty: a wait of milliseconds per megabyte, which a file the program makes
// again at any time need not pay. Such a file swaps names with the target
// in one step instead, and the old contents, now under the temporary name,
// are removed; where the target is missing or the file system cannot swap
// names (some network shares), it is renamed. False with errno on a failure.
bool putInPlace(const fs::path& temporary, const fs::path& target, Durability durability) {
    if (durability == Durability::Cached &&
        ::renameat2(AT_FDCWD, temporary.c_str(), AT_FDCWD, target.c_str(), RENAME_EXCHANGE) == 0) {
        ::unlink(temporary.c_str());
        return true;
    }
    return ::rename(temporary.c_str(), target.c_str()) == 0;
}

}  // namespace

ReplacementFile::ReplacementFile(const fs::path& target) : target_(realTarget(target)) {
    // A directory cannot be renamed over; found now, before anything is written.
    std::error_code error;
    if (fs::is_directory(target_, error)) throw fileFailure(target_, EISDIR);
    const BesideName name = besideName(target_);
    removeLeftovers(target_, name);
    // A name of this process may still be taken by a file of an earlier
    // process with the same number, or by another file of this one.
    for (int number = 0; descriptor_ < 0; ++number) {
        temporary_ = target_.parent_path() / besideFile(name, ::getpid(), number);
        descriptor_ = ::open(temporary_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (descriptor_ < 0 && (errno != EEXIST || number == 99)) throw fileFailure(target_, errno);
    }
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
    if (!putInPlace(temporary_, target_, durability)) {
        const int error = errno;
        ::unlink(temporary_.c_str());
        throw fileFailure(target_, error);
    }
}

void checkReplaceable(const fs::path& target) {
    // Asking the directory costs no file made and removed again, and no
    // look for leftovers, which the file's own creation does later.
    const fs::path real = realTarget(target);
    std::error_code error;
    if (fs::is_directory(real, error)) throw fileFailure(real, EISDIR);
    const fs::path directory = real.parent_path().empty() ? fs::path(".") : real.parent_path();
    if (::faccessat(AT_FDCWD, directory.c_str(), W_OK | X_OK, AT_EACCESS) != 0) throw fileFailure(real, errno);
}

void replaceFile(const fs::path& target, std::string_view bytes, Durability durability) {
    ReplacementFile file(target);
    file.write(bytes);
    file.commit(durability);
}
