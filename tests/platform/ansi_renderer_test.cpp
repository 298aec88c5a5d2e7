/*
 * Checks the bytes that bring a terminal from one frame of character cells to the next. The tests
 * change cells with put, hand the frame and a wanted cursor position to render, and compare the
 * returned escape sequences byte by byte. The renderer remembers what it last painted, where the
 * cursor stands and which colours are set, so each expected string depends on the calls before it
 * in the same test. The random test at the end does not look at the bytes: it feeds them to a
 * model terminal and compares the resulting screen with the frame.
 */
#include "platform/ansi_renderer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <random>

#include "platform/codepage.h"
#include "platform/vt_model.h"

namespace {

Frame blankFrame() { return Frame{}; }

std::optional<CursorPosition> at(int row, int column) { return CursorPosition{row, column}; }

void put(Frame& frame, int row, int column, char character, int foreground = 7, int background = 0) {
    // Rows and columns count from 1, as in the escape sequences, and the colours are DOS numbers,
    // where 16 added to the foreground means blinking.
    frame[cellIndex(row, column)] = {character, static_cast<std::uint8_t>(foreground),
                                     static_cast<std::uint8_t>(background)};
}

// A renderer that has already painted a blank screen with the cursor at 1,1.
struct RendererTest : ::testing::Test {
    AnsiRenderer renderer;
    Frame frame = blankFrame();
    // The first render is a full repaint. Its output is dropped here, so that the tests see
    // nothing but the differences from a blank screen.
    void SetUp() override { renderer.render(frame, at(1, 1)); }
};

TEST_F(RendererTest, SendsOnlyTheChangedCell) {
    put(frame, 5, 10, 'A');
    EXPECT_EQ(renderer.render(frame, at(5, 11)), "\x1b[5;10HA");
}

TEST_F(RendererTest, SendsNothingWhenNothingChanged) {
    EXPECT_EQ(renderer.render(frame, at(1, 1)), "");
}

TEST_F(RendererTest, MovesTheCursorShortest) {
    // Within a row the column alone is enough, and a coordinate of 1 is left out because it is the
    // default: column 1 is "[G", row 7 column 1 is "[7H", and the top left corner is "[H".
    EXPECT_EQ(renderer.render(frame, at(1, 20)), "\x1b[20G");
    EXPECT_EQ(renderer.render(frame, at(1, 1)), "\x1b[G");
    EXPECT_EQ(renderer.render(frame, at(7, 1)), "\x1b[7H");
    EXPECT_EQ(renderer.render(frame, at(9, 33)), "\x1b[9;33H");
    EXPECT_EQ(renderer.render(frame, at(1, 1)), "\x1b[H");
}

TEST_F(RendererTest, SetsOnlyTheColourPartsThatChange) {
    put(frame, 2, 1, 'X', 14, 1);  // yellow on blue
    put(frame, 2, 2, 'Y', 14, 4);  // yellow on red
    put(frame, 2, 3, 'Z', 7, 4);   // light grey on red
    // X sets both colours, Y just the background and Z just the foreground. The cursor already
    // stands at 2,4 after Z, so no move follows.
    EXPECT_EQ(renderer.render(frame, at(2, 4)), "\x1b[2H\x1b[93;44mX\x1b[41mY\x1b[37mZ");
}

TEST_F(RendererTest, SwapsRedAndBlueBetweenDosAndAnsi) {
    put(frame, 1, 1, 'r', 4, 1);   // red on blue
    put(frame, 1, 2, 'b', 9, 4);   // light blue on red
    put(frame, 1, 3, 'c', 3, 6);   // cyan on brown
    put(frame, 1, 4, 'y', 6, 3);   // brown on cyan
    // DOS red is 4 and ANSI red is 1, so red on blue (4 on 1) becomes 31;44. Light colours count
    // from 90: DOS 9 is ANSI 12, sent as 94.
    EXPECT_EQ(renderer.render(frame, at(1, 5)), "\x1b[31;44mr\x1b[94;41mb\x1b[36;43mc\x1b[33;46my");
}

TEST_F(RendererTest, BlinkingForegroundSwitchesBlinkOnAndOff) {
    put(frame, 3, 5, '*', 23, 1);  // light grey blinking on blue
    // 23 is 16 + 7. The light grey part is already set, so just blink (5) and the blue background
    // (44) are sent.
    EXPECT_EQ(renderer.render(frame, at(3, 6)), "\x1b[3;5H\x1b[5;44m*");
    put(frame, 3, 5, '*', 7, 1);
    EXPECT_EQ(renderer.render(frame, at(3, 6)), "\x1b[5G\x1b[25m*");
}

TEST_F(RendererTest, PositionsExplicitlyAfterColumn80) {
    put(frame, 3, 80, 'X');
    put(frame, 4, 1, 'Y');
    // After a character in column 80 a terminal may hold back its line wrap, so where the next
    // character lands is not relied on: Y gets a full position although it is the next cell.
    EXPECT_EQ(renderer.render(frame, at(4, 2)), "\x1b[3;80HX\x1b[4HY");
    put(frame, 4, 80, 'Z');
    // The cursor is put on column 80 again after Z, which ends the pending wrap.
    EXPECT_EQ(renderer.render(frame, at(4, 80)), "\x1b[80GZ\x1b[80G");
}

TEST_F(RendererTest, RewritesAShortUnchangedGapInsteadOfJumping) {
    put(frame, 5, 10, 'A');
    put(frame, 5, 12, 'B');
    put(frame, 5, 30, 'C');
    // Between A and B lies one unchanged blank, and sending it takes one byte where a jump takes
    // five. From column 13 to 30 there are 17 cells, so there the jump is shorter.
    EXPECT_EQ(renderer.render(frame, at(5, 31)), "\x1b[5;10HA B\x1b[30GC");
}

TEST_F(RendererTest, SendsCp437AsUtf8AndControlBytesAsGlyphs) {
    put(frame, 1, 1, '\x84');  // ä
    put(frame, 1, 2, '\xD9');  // ┘
    put(frame, 1, 3, '\x01');  // ☺
    put(frame, 1, 4, '\0');
    put(frame, 1, 5, 'x');
    // The three glyphs take two, three and three bytes in UTF-8 but one column each. NUL comes out
    // as a space.
    EXPECT_EQ(renderer.render(frame, at(1, 6)), "\xC3\xA4\xE2\x94\x98\xE2\x98\xBA x");
}

TEST_F(RendererTest, HidesTheCursorOnceAndShowsItOnceItStandsInItsCell) {
    put(frame, 3, 1, 'A');
    // The cursor is hidden before the first cell is drawn, so it is not seen moving about.
    EXPECT_EQ(renderer.render(frame, std::nullopt), "\x1b[?25l\x1b[3HA");
    EXPECT_EQ(renderer.render(frame, std::nullopt), "");
    // Drawing A left the cursor at 3,2, so showing it needs no move. The B that follows goes to
    // that same cell and needs none either.
    EXPECT_EQ(renderer.render(frame, at(3, 2)), "\x1b[?25h");
    put(frame, 3, 2, 'B');
    EXPECT_EQ(renderer.render(frame, at(7, 9)), "B\x1b[7;9H");
    EXPECT_EQ(renderer.render(frame, std::nullopt), "\x1b[?25l");
    renderer.forget();
    const std::string repaint = renderer.render(frame, std::nullopt);
    EXPECT_EQ(repaint.rfind("\x1b[0m\x1b[2J\x1b[?25l", 0), 0u);  // the terminal's state is not known after forget
}

TEST_F(RendererTest, RepaintsEverythingAfterForget) {
    renderer.forget();
    const std::string out = renderer.render(frame, at(1, 1));
    // rfind with position 0 can match at the very start alone, so this tests for a prefix.
    EXPECT_EQ(out.rfind("\x1b[0m\x1b[2J", 0), 0u);
    // Blank cells are sent as spaces too, although the screen was just erased. The escape
    // sequences hold no spaces, so the count is that of the cells.
    EXPECT_EQ(std::count(out.begin(), out.end(), ' '), screenRows * screenColumns);
}

TEST(RowsForShell, PrintsRowsDownToTheLastVisibleOneWithTheirColours) {
    Frame frame = blankFrame();
    put(frame, 2, 1, 'A', 10, 1);
    put(frame, 2, 2, ' ', 10, 1);  // a blank on blue is still seen
    put(frame, 4, 3, 'H');
    put(frame, 4, 4, '\x81');  // ü
    // Rows 1 and 3 are bare line ends. Each row with something to see starts from a reset and ends
    // with one, so no colour runs on into the shell's own text, and the blanks after its last
    // visible cell are left out.
    EXPECT_EQ(renderRowsForShell(frame),
              "\r\n\x1b[0;92;44mA \x1b[0m\r\n\r\n\x1b[0;37;40m  H\xC3\xBC\x1b[0m\r\n");
    EXPECT_EQ(renderRowsForShell(blankFrame()), "");
}

// ANSI colour index of a DOS colour, written out as a table of its own.
int ansiOf(int dosColour) {
    static constexpr int table[16] = {0, 4, 2, 6, 1, 5, 3, 7, 8, 12, 10, 14, 9, 13, 11, 15};
    // The mask drops the blink bit: 23 becomes 7.
    return table[dosColour & 15];
}

VtCell shown(const Cell& cell) {
    // The cast keeps bytes from 0x80 up from becoming negative indexes where char is signed.
    return {cp437::toUnicode[static_cast<unsigned char>(cell.character)], ansiOf(cell.foreground),
            ansiOf(cell.background & 7), cell.foreground >= 16};
}

void expectModelShows(const VtModel& model, const Frame& frame, std::optional<CursorPosition> cursor, int step) {
    // The message after << is evaluated only when the assertion fails, so front() is not called on
    // an empty list.
    ASSERT_TRUE(model.errors().empty()) << "step " << step << ": " << model.errors().front();
    for (int row = 1; row <= screenRows; ++row)
        for (int column = 1; column <= screenColumns; ++column)
            ASSERT_EQ(model.cell(row, column), shown(frame[cellIndex(row, column)]))
                << "step " << step << ", cell " << row << "," << column;
    ASSERT_EQ(model.cursorShown(), cursor.has_value()) << "step " << step;
    if (cursor) {
        ASSERT_EQ(model.cursor(), *cursor) << "step " << step;
        // A pending wrap would mean that the cursor stands past column 80 and not in its cell.
        ASSERT_FALSE(model.wrapPending()) << "step " << step;
    }
}

// Frames changed at random, some a little, some a lot, some not at all;
// the first holds every byte and every colour pair.
TEST(RendererOnAModelTerminal, ReproducesEveryFrameAndTheCursorShownOrHidden) {
    // The seed is fixed and the standard lays down the numbers mt19937 gives. Together with a
    // plain remainder instead of a library distribution, this makes a failing step come again on
    // the next run.
    std::mt19937 random(437);
    auto below = [&](int limit) { return static_cast<int>(random() % static_cast<unsigned>(limit)); };
    Frame frame{};
    // Cell 300, for example, gets byte 44, foreground 12 and background 1.
    for (std::size_t i = 0; i < frame.size(); ++i)
        frame[i] = {static_cast<char>(i % 256), static_cast<std::uint8_t>(i % 32), static_cast<std::uint8_t>(i / 256 % 8)};
    AnsiRenderer renderer;
    VtModel model;
    for (int step = 0; step < 300; ++step) {
        // This is an upper limit, since the same cell may be picked more than once. Zero leaves
        // the frame as it was, so that perhaps just the cursor changes.
        const int changes = std::array{0, 1, 3, 20, 400, 2000}[static_cast<std::size_t>(below(6))];
        const bool sameColour = below(2) == 0;
        for (int i = 0; i < changes; ++i) {
            Cell& cell = frame[static_cast<std::size_t>(below(screenRows * screenColumns))];
            cell.character = static_cast<char>(below(256));
            if (!sameColour) {
                cell.foreground = static_cast<std::uint8_t>(below(32));
                cell.background = static_cast<std::uint8_t>(below(8));
            }
        }
        // The model keeps its old screen here, so the repaint has to replace whatever it shows.
        if (below(25) == 0) renderer.forget();
        std::optional<CursorPosition> cursor;
        if (below(3) != 0) cursor = CursorPosition{1 + below(screenRows), 1 + below(screenColumns)};
        model.feed(renderer.render(frame, cursor));
        expectModelShows(model, frame, cursor, step);
        // A failed ASSERT in the helper leaves just the helper, so the loop has to stop by itself.
        if (::testing::Test::HasFatalFailure()) return;
    }
}

}  // namespace
