#pragma once
// Locks on a whole open file, so that several processes (the screens, the
// batch commands, a second machine over a file share) can use one file:
// POSIX open-file-description locks, which belong to the open file rather
// than the process and which NFS v4 and SMB pass on to the file server.
// A shared lock is for reading, an exclusive one for changing the file.

#include <chrono>
#include <string>

enum class LockMode { Shared, Exclusive };

// Holds a lock on the whole file until destroyed, whether or not the
// descriptor it was taken on is still open.
class FileLock {
public:
    FileLock() = default;
    // Takes over ownDescriptor (a copy of the locked file's descriptor): it
    // unlocks and closes it when it ends.
    FileLock(int ownDescriptor, LockMode mode) : descriptor_(ownDescriptor), mode_(mode) {}
    ~FileLock();
    FileLock(FileLock&& other) noexcept;
    FileLock& operator=(FileLock&& other) noexcept;
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

    bool held() const { return descriptor_ >= 0; }
    LockMode mode() const { return mode_; }
    // Gives the lock back before the object ends.
    void release();

private:
    int descriptor_ = -1;
    LockMode mode_ = LockMode::Shared;
};

// How long a lock held by another program is waited for.
inline constexpr std::chrono::milliseconds lockPatience{5000};

// Locks the whole file open at fd. When another program holds a lock that
// conflicts, waits for it in the kernel (no polling) at most lockPatience,
// then throws a FileFailure naming shownName: "wird gerade von einem
// anderen Programm benutzt". Nothing is locked then.
FileLock lockWholeFile(int fd, LockMode mode, const std::string& shownName);
FileLock lockWholeFile(int fd, LockMode mode, const std::string& shownName, std::chrono::milliseconds patience);
