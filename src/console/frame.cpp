/*
 * Draws the fixed parts of a screen on a TextConsole and waits for keys. The drawing functions
 * move the cursor and change the colour without restoring either, so callers position the cursor
 * again before they write on. The status bar functions go through blankStatusBar first, so a
 * shorter message leaves nothing of a longer one behind.
 */
#include "console/frame.h"

#include "console/text_ops.h"
#include "console/text_writer.h"
#include "platform/codepage.h"

namespace {
constexpr std::string_view titleText =
    " V3.2  Stücklisten mit Artikel Verwaltung für    *** EAGLE von CadSoft ***      "_dos;
// Exactly one row: a longer title would wrap into the next row, a shorter one would leave old
// cells at the right edge.
static_assert(titleText.size() == screenColumns);

void blankStatusBar(TextConsole& console) {
    console.setColour(7, 1);
    console.moveTo(screenRows, 1);
    console.write(std::string(screenColumns, ' '));
}
}  // namespace

void drawTitleBar(TextConsole& console, int foreground) {
    console.moveTo(1, 1);
    console.setColour(foreground, 1);
    console.writeLine();
    console.write(titleText);
    console.setColour(7, 0);
}

void clearWithRedTitle(TextConsole& console, std::string_view title) {
    // Set before clear(), which fills the cells with the current colours.
    console.setColour(7, 0);
    console.clear();
    console.setColour(14, 4);
    printText(console, fitField(title, screenColumns));
    endLine(console);
}

void showMessage(TextConsole& console, std::string_view message) {
    blankStatusBar(console);
    console.moveTo(screenRows, 4);
    console.write(message);
    console.setColour(7, 0);
}

void clearMessage(TextConsole& console) {
    blankStatusBar(console);
    console.setColour(7, 0);
}

void waitForKey(TextConsole& console) { waitForKey(console, {}); }

void waitForKey(TextConsole& console, std::string_view statusMessage) {
    console.setColour(14, 0);
    console.writeLine();
    if (!statusMessage.empty()) {
        // Shown once the line end has scrolled what it had to, so that the
        // message stays on the status bar.
        const int row = console.cursorRow();
        // The message starts in column 4, so 80 - 3 = 77 characters reach column 80; one more
        // would wrap and could scroll the screen.
        showMessage(console, statusMessage.substr(0, screenColumns - 3));
        console.setColour(14, 0);
        console.moveTo(row, 1);
    }
    for (;;) {
        if (!console.keyIfWaiting().empty()) return;
        console.moveTo(console.cursorRow(), 1);
        console.write(" Weiter mit Taste ...     ");
        console.pause(1);
        // pause() leaves a key that ends it in the queue; it is taken here, so the key is used up
        // and not seen by the next prompt.
        if (!console.keyIfWaiting().empty()) return;
        console.moveTo(console.cursorRow(), 1);
        console.write(std::string(22, ' '));
        console.pause(1);
    }
}

std::string readKey(TextConsole& console) {
    for (;;) {
        std::string key = console.pollKey();
        if (!key.empty()) return key;
    }
}
