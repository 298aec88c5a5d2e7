#pragma once
// The signals a program on a raw terminal answers. Fatal signals and
// SIGINT, SIGTERM, SIGHUP and SIGQUIT give the terminal back as it was and
// then end the program as they would have without us; a stop from outside
// (SIGTSTP) gives it back before the program stops. A resize, and carrying
// on after any stop, raise a flag and write a byte to a wake-up pipe, so
// that a poll() waiting for keys ends and the screen can be drawn anew.
// Only one terminal at a time can be watched: a signal handler is handed
// nothing, so what it needs is kept here for the process.

#include <termios.h>

#include <csignal>
#include <utility>
#include <vector>

// Reset colours, show the cursor, leave the alternate screen (which puts
// back the shell's screen and its cursor).
inline constexpr char terminalRestoreText[] = "\x1b[0m\x1b[?25h\x1b[?1049l";

// The actions that were in place before, to be put back.
using SavedSignalActions = std::vector<std::pair<int, struct sigaction>>;

// Watches the signals for the terminal on input and output, whose mode
// before the program took it over is saved; throws std::logic_error while
// another terminal is watched.
SavedSignalActions watchTerminalSignals(int input, int output, const termios& saved, int wakeFd);
// Puts the earlier actions back; the terminal is no longer watched.
void stopWatchingTerminalSignals(SavedSignalActions& previous);

struct SignalsSeen {
    bool resized = false;
    bool continued = false;
};
// What came since the last call, the flags cleared.
SignalsSeen takeSignalsSeen();
// Whether a resize came since the last takeSignalsSeen, the flag kept.
bool resizeSeen();
