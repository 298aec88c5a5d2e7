#pragma once
// Work that might hang (a FIFO opened for reading waits for a writer), run
// in a child process that is killed when it takes longer than its limit, so
// a hang fails the test instead of stopping the whole run.

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <exception>
#include <functional>
#include <optional>
#include <string>

// What work returned, or none when it did not end within seconds.
inline std::optional<std::string> withinSeconds(int seconds, const std::function<std::string()>& work) {
    int ends[2];
    if (::pipe(ends) != 0) return "child failed: no pipe";
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(ends[0]);
        std::string reply;
        try {
            reply = work();
        } catch (const std::exception& failure) {
            reply = std::string("child failed: ") + failure.what();
        }
        for (std::size_t done = 0; done < reply.size();) {
            const ssize_t put = ::write(ends[1], reply.data() + done, reply.size() - done);
            if (put <= 0) break;
            done += static_cast<std::size_t>(put);
        }
        ::_exit(0);
    }
    ::close(ends[1]);
    std::string reply;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    bool ended = false;
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) break;
        pollfd wait{ends[0], POLLIN, 0};
        if (::poll(&wait, 1, static_cast<int>(left.count())) <= 0) continue;
        char buffer[4096];
        const ssize_t got = ::read(ends[0], buffer, sizeof buffer);
        if (got <= 0) {
            ended = true;
            break;
        }
        reply.append(buffer, static_cast<std::size_t>(got));
    }
    ::close(ends[0]);
    if (!ended) ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    if (!ended) return std::nullopt;
    return reply;
}
