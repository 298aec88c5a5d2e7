/*
 * Checks locks on whole files, between opens in one process and between processes. An OpenFile
 * supplies the descriptor, lockWholeFile waits up to its patience and returns a FileLock or throws
 * FileFailure, and the lock lasts as long as that object. lockable asks from a second open whether
 * a lock could be had right now. The tests with a child process check that the wait survives
 * foreign signals and ends early when the lock comes free.
 */
#include "platform/file_lock.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <optional>
#include <string>

#include "platform/failures.h"
#include "support/temp_dir.h"

namespace {

using namespace std::chrono_literals;

// One open of the file: a lock of its own, as another program's would be.
struct OpenFile {
    explicit OpenFile(const std::filesystem::path& path) : fd(::open(path.c_str(), O_RDWR | O_CLOEXEC)) {}
    ~OpenFile() { ::close(fd); }
    // A copy would close the same descriptor twice.
    OpenFile(const OpenFile&) = delete;
    OpenFile& operator=(const OpenFile&) = delete;
    int fd;
};

struct FileLockTest : ::testing::Test {
    TempDir dir;
    // Built from dir, which therefore has to be declared first. The file itself is not written
    // until SetUp.
    std::filesystem::path path = dir.file("StArti32.txt");
    void SetUp() override { dir.write("StArti32.txt", "x"); }
};

bool lockable(const std::filesystem::path& path, LockMode mode) {
    const OpenFile other(path);
    try {
        // A patience of 0 means no waiting. The returned lock is a temporary that ends with this
        // statement, so a successful probe leaves nothing locked.
        lockWholeFile(other.fd, mode, "StArti32.txt", 0ms);
        return true;
    } catch (const FileFailure&) {
        return false;
    }
}

TEST_F(FileLockTest, SharedLocksShareAndExclusiveOnesExclude) {
    struct Case {
        LockMode held;
        LockMode wanted;
        bool granted;
    };
    for (const Case c : {Case{LockMode::Shared, LockMode::Shared, true}, Case{LockMode::Shared, LockMode::Exclusive, false},
                         Case{LockMode::Exclusive, LockMode::Shared, false},
                         Case{LockMode::Exclusive, LockMode::Exclusive, false}}) {
        // The lock is declared after its holder and so ends before the descriptor is closed.
        const OpenFile holder(path);
        const FileLock lock = lockWholeFile(holder.fd, c.held, "StArti32.txt");
        EXPECT_EQ(lockable(path, c.wanted), c.granted)
            << static_cast<int>(c.held) << " held, " << static_cast<int>(c.wanted) << " wanted";
    }
}

TEST_F(FileLockTest, ALockThatIsNotHadInTimeNamesTheFile) {
    const OpenFile holder(path);
    const FileLock lock = lockWholeFile(holder.fd, LockMode::Exclusive, "StArti32.txt");
    const OpenFile other(path);
    const auto start = std::chrono::steady_clock::now();
    try {
        lockWholeFile(other.fd, LockMode::Shared, "StArti32.txt", 300ms);
        FAIL() << "locked twice";
    } catch (const FileFailure& failure) {
        EXPECT_STREQ(failure.what(), "wird gerade von einem anderen Programm benutzt");
        EXPECT_EQ(failure.path, "StArti32.txt");
        // Running out of patience is not a system error, so there is no number and the text of
        // what() is the reason.
        EXPECT_EQ(failure.error, 0);
    }
    const auto waited = std::chrono::steady_clock::now() - start;
    EXPECT_GE(waited, 300ms);
    // The upper bound is wide so that a busy machine does not fail the test.
    EXPECT_LT(waited, 3s);
}

TEST_F(FileLockTest, TheLockIsGoneWithItsObjectAndMovesWithIt) {
    const OpenFile holder(path);
    {
        FileLock first = lockWholeFile(holder.fd, LockMode::Exclusive, "StArti32.txt");
        FileLock moved = std::move(first);
        EXPECT_FALSE(first.held());
        // If this released the lock after all, the probe below would be granted.
        first.release();  // the moved-from object gives nothing back
        EXPECT_FALSE(lockable(path, LockMode::Shared));
    }
    EXPECT_TRUE(lockable(path, LockMode::Exclusive));
}

// The caller may close its descriptor (and its number be used again) while
// the lock lives: the lock stays until its object ends, and then lets go of
// the right file.
TEST_F(FileLockTest, TheLockOutlivesTheDescriptorItWasTakenOn) {
    // The optional lets the lock live on after the block in which its descriptor is opened and
    // closed.
    std::optional<FileLock> lock;
    {
        const OpenFile holder(path);
        lock = lockWholeFile(holder.fd, LockMode::Exclusive, "StArti32.txt");
    }
    EXPECT_FALSE(lockable(path, LockMode::Shared));
    lock.reset();
    EXPECT_TRUE(lockable(path, LockMode::Exclusive));
}

// A signal for something else (a resize on the terminal) that interrupts
// the wait does not end it: the wait goes on to its patience.
TEST_F(FileLockTest, AnotherSignalDoesNotCutTheWaitShort) {
    struct sigaction quiet {}, before {};
    // An empty handler is needed: by default SIGUSR1 would end the process, and an ignored signal
    // would not interrupt the wait. The flags stay 0, without SA_RESTART, so a blocked call can
    // come back with EINTR.
    quiet.sa_handler = [](int) {};
    sigemptyset(&quiet.sa_mask);
    ::sigaction(SIGUSR1, &quiet, &before);
    const OpenFile holder(path);
    const FileLock lock = lockWholeFile(holder.fd, LockMode::Exclusive, "StArti32.txt");
    // Taken before the fork, so that the child knows whom to signal.
    const pid_t waiter = ::getpid();
    const pid_t child = ::fork();
    if (child == 0) {
        // Five signals 20 ms apart normally fall in the first part of the 400 ms wait. The child
        // leaves by _exit, which runs no destructors and none of the test program's exit handlers.
        for (int i = 0; i < 5; ++i) {
            ::usleep(20'000);
            ::kill(waiter, SIGUSR1);
        }
        ::_exit(0);
    }
    const OpenFile other(path);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_THROW(lockWholeFile(other.fd, LockMode::Exclusive, "StArti32.txt", 400ms), FileFailure);
    // A wait ended by a signal would come out well below 400 ms.
    EXPECT_GE(std::chrono::steady_clock::now() - start, 400ms);
    ::waitpid(child, nullptr, 0);
    ::sigaction(SIGUSR1, &before, nullptr);
}

// The waiter is woken when the other process lets go, long before its patience ends.
TEST_F(FileLockTest, AWaitEndsWhenTheOtherProcessLetsGo) {
    // Through this pipe the child reports that it has the lock. Without it the parent could ask
    // first and get the lock without waiting.
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    // The child never reaches the end of the lock's scope: _exit skips the destructors, and the
    // system frees the lock when it closes the child's descriptors.
    if (child == 0) {
        const OpenFile holder(path);
        const FileLock lock = lockWholeFile(holder.fd, LockMode::Exclusive, "StArti32.txt");
        (void)!::write(ready[1], "x", 1);
        ::usleep(300'000);
        ::_exit(0);
    }
    char byte;
    ASSERT_EQ(::read(ready[0], &byte, 1), 1);
    const OpenFile waiter(path);
    const auto start = std::chrono::steady_clock::now();
    const FileLock lock = lockWholeFile(waiter.fd, LockMode::Exclusive, "StArti32.txt", 10s);
    const auto waited = std::chrono::steady_clock::now() - start;
    EXPECT_TRUE(lock.held());
    // The child holds on for about 300 ms after its byte. The lower bound allows for a parent that
    // starts late, and the upper one is half the patience, so passing it shows that the wait ended
    // with the release.
    EXPECT_GE(waited, 100ms);
    EXPECT_LT(waited, 5s);
    int status = 0;
    ::waitpid(child, &status, 0);
    ::close(ready[0]);
    ::close(ready[1]);
}

}  // namespace
