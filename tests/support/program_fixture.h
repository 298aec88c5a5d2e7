#pragma once
// A whole program over a ScriptTerminal in a temporary directory: queue
// keys, run, look at the screen it stopped on and at the files it left.

#include <gtest/gtest.h>

#include "app/main_menu.h"
#include "platform/script_terminal.h"
#include "support/screen_text.h"
#include "support/temp_dir.h"

struct ProgramTest : ::testing::Test {
    TempDir dir;
    ScriptTerminal terminal;
    Program program{terminal, fixedClock(2006, 6, 24, 14, 30, 5), dir.path};
    bool ended = false;

    // Runs from start-up until the program ends or the script runs out.
    void runProgram() {
        try {
            startUp(program);
            ended = true;
        } catch (const ScriptExhausted&) {
        }
    }

    // Runs one screen function until it returns or the script runs out.
    template <typename ScreenFunction>
    void runUntilIdle(ScreenFunction&& screen) {
        try {
            screen(program);
        } catch (const ScriptExhausted&) {
        }
    }

    const Frame& shown() const { return terminal.lastFrame(); }
    std::string line(int row) const { return screenLine(terminal.lastFrame(), row); }
    std::string colour(int row, int column) const { return cellColour(terminal.lastFrame(), row, column); }
};
