// The real terminal over a pseudo-terminal: what it sends and how it reads
// keys, with no tmux in between.

#include "platform/tty_terminal.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <optional>

#include "platform/key_decoder.h"
#include "platform/keys.h"

namespace {

using namespace std::chrono_literals;

// The test holds the master end and plays the terminal's user and screen, while the slave end goes
// to the terminal under test. A failed setup leaves slave at -1.
struct PseudoTerminal {
    int master = -1;
    int slave = -1;

    explicit PseudoTerminal(int rows = 25, int columns = 80) {
        // O_NOCTTY keeps the pseudo-terminal from becoming the controlling terminal of the test
        // process.
        master = posix_openpt(O_RDWR | O_NOCTTY);
        // The slave end can be opened only after it has been granted and unlocked.
        if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0) return;
        slave = open(ptsname(master), O_RDWR | O_NOCTTY);
        resize(rows, columns);
        fcntl(master, F_SETFL, fcntl(master, F_GETFL) | O_NONBLOCK);
    }
    ~PseudoTerminal() {
        close(slave);
        close(master);
    }
    void resize(int rows, int columns) const {
        winsize size{};
        size.ws_row = static_cast<unsigned short>(rows);
        size.ws_col = static_cast<unsigned short>(columns);
        // Both ends share one window size, so the program reads from the slave what is set here on
        // the master.
        ioctl(master, TIOCSWINSZ, &size);
    }
    void type(std::string_view bytes) const { ASSERT_EQ(write(master, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size())); }
    // What the program sent since the last call.
    std::string sent() const {
        std::string out;
        char buffer[4096];
        for (;;) {
            pollfd ready{master, POLLIN, 0};
            // Output counts as finished after 20 ms of silence, so each call costs at least that
            // long.
            if (poll(&ready, 1, 20) <= 0) return out;
            const ssize_t count = read(master, buffer, sizeof buffer);
            if (count <= 0) return out;
            out.append(buffer, static_cast<std::size_t>(count));
        }
    }
    termios mode() const {
        termios now{};
        // Asked of the slave end, whose mode is the one the program changes.
        tcgetattr(slave, &now);
        return now;
    }
};

struct TtyTerminalTest : ::testing::Test {
    // Set anew before each test, since one of them changes and then removes TERM, and the
    // terminal's constructor depends on it.
    void SetUp() override { setenv("TERM", "xterm", 1); }
};

bool contains(const std::string& text, std::string_view part) { return text.find(part) != std::string::npos; }

TEST_F(TtyTerminalTest, KeysSplitAcrossReadsAndTheEscapeWait) {
    PseudoTerminal pty;
    ASSERT_GE(pty.slave, 0);
    TtyTerminal terminal(pty.slave, pty.slave);
    // Throws away what the constructor drew, so later checks see just what follows.
    pty.sent();

    // A lone Esc may be the start of a sequence. The short read gives up without a key but must
    // keep the byte, so that "[A" completes it to the up key.
    pty.type("\x1b");
    EXPECT_EQ(terminal.readKey(10ms), "");  // well within the escape wait
    pty.type("[A");
    EXPECT_EQ(terminal.readKey(1s), keys::up);

    // Two literals, because in one the e would be read as another hex digit of the escape.
    pty.type("\x1b" "e");
    EXPECT_EQ(terminal.readKey(1s), (std::string{'\0', 18}));  // Alt+E, not Esc and E

    pty.type("\x1b");
    const auto start = std::chrono::steady_clock::now();
    // Nothing follows this Esc, so it becomes a key by itself, but not before the escape wait is
    // over.
    EXPECT_EQ(terminal.readKey(Terminal::untilKey), keys::escape);
    EXPECT_GE(std::chrono::steady_clock::now() - start, KeyDecoder::escTimeout);
    EXPECT_GE(KeyDecoder::escTimeout, 100ms);  // enough for a slow ssh link

    // The two UTF-8 bytes of ä come back as one key, 0x84, its DOS code. Both keys arrive in one
    // write, so the second must be there without any waiting.
    pty.type("a\xC3\xA4");
    EXPECT_EQ(terminal.readKey(Terminal::untilKey), "a");
    EXPECT_EQ(terminal.readKey(0ms), "\x84");
    EXPECT_EQ(terminal.readKey(0ms), "");
}

TEST_F(TtyTerminalTest, CursorHiddenUnlessThereIsAPlaceToType) {
    PseudoTerminal pty;
    TtyTerminal terminal(pty.slave, pty.slave);
    pty.sent();
    Frame frame{};
    terminal.present(frame, {5, 5}, std::nullopt);
    const std::string hidden = pty.sent();
    EXPECT_TRUE(contains(hidden, "\x1b[?25l"));
    EXPECT_FALSE(contains(hidden, "\x1b[?25h"));
    // The frame is the same as before, so no cell is sent again, just the position (row 7, column
    // 16) and the switch that shows the cursor.
    terminal.present(frame, {5, 5}, CursorPosition{7, 16});
    EXPECT_EQ(pty.sent(), "\x1b[7;16H\x1b[?25h");
}

TEST_F(TtyTerminalTest, ASmallWindowIsAskedToGrowBeforeTheNoticeComes) {
    {
        // One row too few: the request names rows before columns, the notice columns before rows.
        PseudoTerminal pty(24, 80);
        TtyTerminal terminal(pty.slave, pty.slave);
        const std::string sent = pty.sent();
        const std::size_t request = sent.find("\x1b[8;25;80t");
        ASSERT_NE(request, std::string::npos);
        EXPECT_LT(request, sent.find("Das Fenster ist zu klein"));
        EXPECT_TRUE(contains(sent, "Jetzt: 80 x 24."));
    }
    // Too narrow but taller than needed: the request keeps the 30 rows and raises just the columns
    // to 80.
    PseudoTerminal narrow(30, 60);
    TtyTerminal terminal(narrow.slave, narrow.slave);
    EXPECT_TRUE(contains(narrow.sent(), "\x1b[8;30;80t"));  // never asked to shrink
}

TEST_F(TtyTerminalTest, AWindowLargeEnoughIsNotAskedToResize) {
    PseudoTerminal pty(25, 80);
    TtyTerminal terminal(pty.slave, pty.slave);
    const std::string sent = pty.sent();
    EXPECT_FALSE(contains(sent, "\x1b[8;"));
    EXPECT_FALSE(contains(sent, "zu klein"));
}

// A continue (after a stop from outside, which leaves the terminal as the
// shell had it) takes the terminal over again and draws the whole frame.
TEST_F(TtyTerminalTest, ContinueTakesTheTerminalOverAndRedrawsEverything) {
    PseudoTerminal pty;
    const termios shells = pty.mode();
    // Line mode must be on at the start, or finding it off later would prove nothing.
    ASSERT_TRUE(shells.c_lflag & ICANON);
    TtyTerminal terminal(pty.slave, pty.slave);
    Frame frame{};
    // Row 3, column 4: the three blanks in front of the X are part of what is searched for below.
    frame[cellIndex(3, 4)].character = 'X';
    terminal.present(frame, {1, 1}, std::nullopt);
    EXPECT_FALSE(pty.mode().c_lflag & ICANON);
    pty.sent();

    // Puts the shell's mode back, as a stop would leave it. The signal alone then plays the
    // continue; the process is never really stopped.
    tcsetattr(pty.slave, TCSANOW, &shells);
    raise(SIGCONT);
    // This read has no time limit, so it returns here because the signal woke it.
    EXPECT_EQ(terminal.readKey(Terminal::untilKey), "");  // woken without a key
    EXPECT_FALSE(pty.mode().c_lflag & (ICANON | ECHO));
    const std::string redrawn = pty.sent();
    // The attributes are reset before the clear, since a clear may fill the screen with the
    // current background colour.
    EXPECT_TRUE(contains(redrawn, "\x1b[?1049h\x1b[0m\x1b[2J"));
    EXPECT_TRUE(contains(redrawn, "   X"));

    raise(SIGCONT);  // also while the program is busy: the next frame does it
    // The frame has not changed since it was last drawn, so the X is sent again only if a full
    // redraw was pending.
    terminal.present(frame, {1, 1}, std::nullopt);
    EXPECT_TRUE(contains(pty.sent(), "   X"));
}

TEST_F(TtyTerminalTest, GivesTheTerminalBackAsItWas) {
    PseudoTerminal pty;
    const termios before = pty.mode();
    {
        TtyTerminal terminal(pty.slave, pty.slave);
        // Empties the output inside the block, so that the last check sees just what the
        // destructor sends.
        pty.sent();
    }
    // The slave end must still be open here: the terminal gives back the mode but does not close
    // the descriptor it was handed.
    const termios after = pty.mode();
    EXPECT_EQ(after.c_lflag, before.c_lflag);
    EXPECT_EQ(after.c_iflag, before.c_iflag);
    EXPECT_EQ(after.c_oflag, before.c_oflag);
    EXPECT_TRUE(contains(pty.sent(), "\x1b[?25h\x1b[?1049l"));
}

TEST_F(TtyTerminalTest, RefusesATerminalThatCannotPlaceTheCursor) {
    PseudoTerminal pty;
    setenv("TERM", "dumb", 1);
    EXPECT_THROW(TtyTerminal(pty.slave, pty.slave), std::runtime_error);
    unsetenv("TERM");
    // A missing TERM is refused just like one that names an unsuitable terminal.
    EXPECT_THROW(TtyTerminal(pty.slave, pty.slave), std::runtime_error);
    EXPECT_EQ(pty.sent(), "");  // nothing drawn into it
}

}  // namespace
