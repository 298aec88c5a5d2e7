#include "platform/file_lock.h"

#include <fcntl.h>
#include <pthread.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <ctime>
#include <utility>

#include "platform/dos_names.h"
#include "platform/failures.h"

namespace {

struct flock wholeFile(short type) {
    struct flock range {};
    range.l_type = type;
    range.l_whence = SEEK_SET;
    range.l_start = 0;
    range.l_len = 0;  // to the end, however far the file grows
    range.l_pid = 0;  // must be 0 for open-file-description locks
    return range;
}

short lockType(LockMode mode) { return mode == LockMode::Exclusive ? F_WRLCK : F_RDLCK; }

// The signal that ends a wait which takes too long. Its handler does nothing:
// what matters is that the waiting fcntl returns with EINTR.
int wakeSignal() { return SIGRTMIN + 3; }

extern "C" void ignoreWake(int) {}

// While it lives, wakeSignal() interrupts the calling thread's system calls
// when the deadline has come, and every few milliseconds after it, so that
// a signal that came just before the wait began cannot be the only one.
class WaitAlarm {
public:
    explicit WaitAlarm(std::chrono::milliseconds patience) {
        struct sigaction action {};
        action.sa_handler = ignoreWake;
        sigemptyset(&action.sa_mask);
        action.sa_flags = 0;  // no SA_RESTART: the wait must end
        sigaction(wakeSignal(), &action, &before_);
        sigset_t wake;
        sigemptyset(&wake);
        sigaddset(&wake, wakeSignal());
        pthread_sigmask(SIG_UNBLOCK, &wake, &maskBefore_);

        struct sigevent event {};
        event.sigev_notify = SIGEV_THREAD_ID;
        event.sigev_signo = wakeSignal();
        event._sigev_un._tid = static_cast<pid_t>(::syscall(SYS_gettid));
        armed_ = ::timer_create(CLOCK_MONOTONIC, &event, &timer_) == 0;
        if (!armed_) return;
        struct itimerspec when {};
        const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(patience);
        when.it_value.tv_sec = seconds.count();
        when.it_value.tv_nsec = std::chrono::duration_cast<std::chrono::nanoseconds>(patience - seconds).count();
        if (when.it_value.tv_sec == 0 && when.it_value.tv_nsec == 0) when.it_value.tv_nsec = 1;
        when.it_interval.tv_nsec = 10'000'000;
        ::timer_settime(timer_, 0, &when, nullptr);
    }
    ~WaitAlarm() {
        if (armed_) ::timer_delete(timer_);
        // A signal of the timer that is still pending is taken here, so that
        // it cannot reach the action put back (by default, the end of the
        // process) once the mask lets it through.
        sigset_t wake;
        sigemptyset(&wake);
        sigaddset(&wake, wakeSignal());
        pthread_sigmask(SIG_BLOCK, &wake, nullptr);
        const timespec noWait{};
        while (sigtimedwait(&wake, nullptr, &noWait) > 0) {
        }
        pthread_sigmask(SIG_SETMASK, &maskBefore_, nullptr);
        sigaction(wakeSignal(), &before_, nullptr);
    }
    WaitAlarm(const WaitAlarm&) = delete;
    WaitAlarm& operator=(const WaitAlarm&) = delete;

    bool armed() const { return armed_; }

private:
    struct sigaction before_ {};
    sigset_t maskBefore_{};
    timer_t timer_{};
    bool armed_ = false;
};

FileFailure inUse(const std::string& shownName) {
    return {"wird gerade von einem anderen Programm benutzt", shownName, 0};
}

}  // namespace

FileLock::~FileLock() { release(); }

FileLock::FileLock(FileLock&& other) noexcept
    : descriptor_(std::exchange(other.descriptor_, -1)), mode_(other.mode_) {}

FileLock& FileLock::operator=(FileLock&& other) noexcept {
    if (this != &other) {
        release();
        descriptor_ = std::exchange(other.descriptor_, -1);
        mode_ = other.mode_;
    }
    return *this;
}

void FileLock::release() {
    if (descriptor_ < 0) return;
    struct flock range = wholeFile(F_UNLCK);
    ::fcntl(descriptor_, F_OFD_SETLK, &range);
    ::close(descriptor_);
    descriptor_ = -1;
}

namespace {

// The lock keeps a descriptor of its own for the open file, so that it can be
// given back whenever it ends, also after the caller closed its descriptor
// (whose number may then name another file).
FileLock heldOn(int fd, LockMode mode, const std::string& shownName) {
    const int own = ::fcntl(fd, F_DUPFD_CLOEXEC, 0);
    if (own >= 0) return FileLock(own, mode);
    const int error = errno;
    struct flock range = wholeFile(F_UNLCK);
    ::fcntl(fd, F_OFD_SETLK, &range);
    throw fileFailure(shownName, error);
}

}  // namespace

FileLock lockWholeFile(int fd, LockMode mode, const std::string& shownName) {
    return lockWholeFile(fd, mode, shownName, lockPatience);
}

FileLock lockWholeFile(int fd, LockMode mode, const std::string& shownName, std::chrono::milliseconds patience) {
    struct flock range = wholeFile(lockType(mode));
    // Mostly nobody else holds the file: one system call.
    if (::fcntl(fd, F_OFD_SETLK, &range) == 0) return heldOn(fd, mode, shownName);
    if (errno != EAGAIN && errno != EACCES) throw fileFailure(shownName, errno);
    if (patience.count() <= 0) throw inUse(shownName);

    const auto deadline = std::chrono::steady_clock::now() + patience;
    const WaitAlarm alarm(patience);
    if (!alarm.armed()) throw inUse(shownName);  // no way to wait without polling
    for (;;) {
        range = wholeFile(lockType(mode));
        if (::fcntl(fd, F_OFD_SETLKW, &range) == 0) return heldOn(fd, mode, shownName);
        if (errno != EINTR) throw fileFailure(shownName, errno);
        // Another signal (a resize, say) may end the wait early: wait on.
        if (std::chrono::steady_clock::now() >= deadline) throw inUse(shownName);
    }
}
