#pragma once
// The terminal window's size against the 80x25 screen: what the program
// asks of a window that is too small and what it shows there meanwhile.

#include <string>

#include "platform/terminal.h"

struct WindowSize {
    int rows = screenRows;
    int columns = screenColumns;
    bool tooSmall() const { return rows < screenRows || columns < screenColumns; }
};

// The size of the terminal on output; 80x25 when it cannot be known.
WindowSize windowSize(int output);

// xterm's request to resize the window to at least 80x25 characters; a
// terminal that does not take it ignores it.
std::string resizeRequest(WindowSize size);

// The screen cleared and the German notice that the window is too small,
// wrapped at blanks to the width there is, in UTF-8.
std::string tooSmallNotice(WindowSize size);
