#pragma once
// Work done by a second, real process on the same files, as another
// program (a Makefile's booking, a second screen) would do it: fork, run,
// wait. The child's open files are its own descriptions, so its locks meet
// ours as another program's would.

#include <sys/wait.h>
#include <unistd.h>

#include <exception>
#include <functional>

// Starts work in a child process; its exit code is 0 when work returned,
// 1 when it threw.
inline pid_t startOtherProcess(const std::function<void()>& work) {
    const pid_t child = ::fork();
    if (child == 0) {
        int code = 0;
        try {
            work();
        } catch (...) {
            code = 1;
        }
        ::_exit(code);
    }
    return child;
}

// The exit code of a child started above; -1 when it did not exit.
inline int waitForOtherProcess(pid_t child) {
    int status = 0;
    if (::waitpid(child, &status, 0) != child || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
}

inline int inOtherProcess(const std::function<void()>& work) { return waitForOtherProcess(startOtherProcess(work)); }
