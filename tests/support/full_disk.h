#pragma once
// A disk that fills up, for fault tests. The test's work runs in a child
// process that sees a small tmpfs of its own at a directory (in its own user
// and mount namespace, which needs no root); where the machine allows no
// namespaces, the child gets a file size limit instead (RLIMIT_FSIZE with
// SIGXFSZ ignored), so that writes past it fail as on a full disk. What the
// child observed comes back as a list of texts.

#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/codepage.h"

enum class DiskKind { SmallTmpfs, FileSizeLimit };

struct FullDisk {
    DiskKind kind;
    std::filesystem::path directory;

    // Leaves about freeBytes to write: the rest of the tmpfs is taken by a
    // filler file, or no file may grow past freeBytes.
    void fill(std::size_t freeBytes) const {
        if (kind == DiskKind::FileSizeLimit) {
            const rlimit limit{static_cast<rlim_t>(freeBytes), RLIM_INFINITY};
            ::setrlimit(RLIMIT_FSIZE, &limit);
            return;
        }
        const std::filesystem::path filler = directory / ".filler";
        const int fd = ::open(filler.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        const std::string page(4096, 'x');
        std::size_t written = 0;
        while (::write(fd, page.data(), page.size()) == static_cast<ssize_t>(page.size())) written += page.size();
        if (::ftruncate(fd, static_cast<off_t>(written > freeBytes ? written - freeBytes : 0)) != 0) written = 0;
        ::close(fd);
    }
    // The reason the program gives when a write does not fit.
    std::string reasonWhenFull() const {
        return std::string(kind == DiskKind::SmallTmpfs ? "Datenträger voll"_dos : "Datei zu groß"_dos);
    }
};

namespace full_disk_detail {

inline bool writeText(const char* path, const std::string& text) {
    const int fd = ::open(path, O_WRONLY);
    if (fd < 0) return false;
    const bool written = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    ::close(fd);
    return written;
}

inline bool mountSmallTmpfs(const std::filesystem::path& directory, std::size_t size) {
    const uid_t uid = ::getuid();
    const gid_t gid = ::getgid();
    if (::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0) return false;
    writeText("/proc/self/setgroups", "deny");
    if (!writeText("/proc/self/uid_map", "0 " + std::to_string(uid) + " 1") ||
        !writeText("/proc/self/gid_map", "0 " + std::to_string(gid) + " 1"))
        return false;
    if (::mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) return false;
    const std::string options = "size=" + std::to_string(size);
    return ::mount("tmpfs", directory.c_str(), "tmpfs", 0, options.c_str()) == 0;
}

inline void sendAll(int fd, const std::string& bytes) {
    for (std::size_t done = 0; done < bytes.size();) {
        const ssize_t put = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (put <= 0) return;
        done += static_cast<std::size_t>(put);
    }
}

}  // namespace full_disk_detail

// Runs work in a child whose directory is a small disk (of diskSize bytes);
// the texts it returns come back. An exception in the child comes back as a
// single text "child failed: ...".
inline std::vector<std::string> onSmallDisk(const std::filesystem::path& directory, std::size_t diskSize,
                                            const std::function<std::vector<std::string>(const FullDisk&)>& work) {
    std::filesystem::create_directories(directory);
    int ends[2];
    if (::pipe(ends) != 0) return {"child failed: no pipe"};
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(ends[0]);
        std::string reply;
        try {
            const bool tmpfs = full_disk_detail::mountSmallTmpfs(directory, diskSize);
            if (!tmpfs) std::signal(SIGXFSZ, SIG_IGN);
            const FullDisk disk{tmpfs ? DiskKind::SmallTmpfs : DiskKind::FileSizeLimit, directory};
            for (const std::string& text : work(disk)) reply += std::to_string(text.size()) + ":" + text;
        } catch (const std::exception& failure) {
            const std::string text = std::string("child failed: ") + failure.what();
            reply = std::to_string(text.size()) + ":" + text;
        }
        full_disk_detail::sendAll(ends[1], reply);
        ::_exit(0);
    }
    ::close(ends[1]);
    std::string reply;
    char buffer[65536];
    for (ssize_t got; (got = ::read(ends[0], buffer, sizeof buffer)) > 0;) reply.append(buffer, static_cast<std::size_t>(got));
    ::close(ends[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    std::vector<std::string> texts;
    for (std::size_t at = 0; at < reply.size();) {
        const std::size_t colon = reply.find(':', at);
        const std::size_t length = std::stoul(reply.substr(at, colon - at));
        texts.push_back(reply.substr(colon + 1, length));
        at = colon + 1 + length;
    }
    if (texts.empty()) texts.push_back("child failed: no reply");
    return texts;
}
