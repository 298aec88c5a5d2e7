#include "app/screen_loop.h"

#include <algorithm>
#include <string>

#include "app/main_menu.h"
#include "articles/article_form.h"
#include "articles/article_lists.h"
#include "articles/article_menu.h"
#include "articles/article_search.h"
#include "articles/stock_movement.h"
#include "bom/bom_run.h"
#include "console/frame.h"
#include "console/text_writer.h"
#include "platform/codepage.h"
#include "platform/failure_cause.h"
#include "platform/failures.h"
#include "settings/settings_screen.h"

namespace {

// The status bar shows its message from column 4 to the end of the row.
constexpr std::size_t statusMessageWidth = screenColumns - 3;

Screen run(Program& program, Screen screen) {
    switch (screen) {
        case Screen::MainMenu: return runMainMenu(program);
        case Screen::Settings: return showSettingsScreen(program);
        case Screen::BomRun: return runBillOfMaterials(program);
        case Screen::ArticleMenu: return showArticleMenu(program);
        case Screen::ArticleForm: return runArticleForm(program);
        case Screen::ArticleSearch: return searchArticles(program);
        case Screen::StockMovement: return bookStockMovement(program);
        case Screen::ArticleLists: return writeArticleLists(program);
        case Screen::End: return Screen::End;
    }
    return Screen::MainMenu;
}

constexpr std::string_view firstFailureLine = " Es kann laut Pfadangabe, in Programm Einstellungen, keine mögliche"_dos;

// The failure lines and the key wait take three rows from the cursor (one
// more when the first line does not fit behind it), all above the status
// bar, so that nothing scrolls and the bar keeps the file and the reason.
// Where they do not fit below the cursor, they take the last three rows of
// the text window above the status bar, blanked first.
void placeFailureLines(TextConsole& console) {
    int top = console.windowTop();
    int last = std::min(console.windowBottom(), screenRows - 1);
    if (last - top < 2) {
        top = 1;
        last = screenRows - 1;
    }
    const int row = console.cursorRow();
    const int column = console.cursorColumn();
    const bool behindCursor = column == 1 || firstFailureLine.size() <= static_cast<std::size_t>(screenColumns - column + 1);
    const int firstRow = behindCursor ? row : row + 1;
    const bool fits = row >= top && firstRow + 2 <= last;
    console.setTextWindow(top, last);  // moves the cursor to the window's top
    // What stood where the lines go is blanked, so that no rest of it runs on behind them.
    const int start = fits ? firstRow : last - 2;
    const int startColumn = fits && behindCursor ? column : 1;
    if (!fits) console.setColour(7, 0);
    for (int blank = start; blank <= start + 2; ++blank) {
        const int from = blank == start ? startColumn : 1;
        console.moveTo(blank, from);
        console.write(std::string(static_cast<std::size_t>(screenColumns - from + 1), ' '));
    }
    console.moveTo(start, startColumn);
}

}  // namespace

void showFailure(Program& program, const FileFailure& failure) {
    TextConsole& console = program.console;
    placeFailureLines(console);
    // Print items: a line that does not fit behind the cursor starts on the
    // next row instead of breaking in the middle of a word.
    printText(console, firstFailureLine);
    endLine(console);
    printText(console, " Quelldatei gefunden werden.");
    // The two lines are the DOS program's for every failure; the status bar
    // says which file failed and why.
    waitForKey(console, failureCause(failure, program.workDir, statusMessageWidth));
    console.resetTextWindow();
    console.setColour(7, 0);
}

void runScreens(Program& program) {
    Screen next = Screen::MainMenu;
    while (next != Screen::End) {
        try {
            next = run(program, next);
        } catch (const FileFailure& failure) {
            showFailure(program, failure);
            next = Screen::MainMenu;
        } catch (const ProgramEnd&) {
            // What the screen listed up to the damaged record stays in view a
            // moment before the terminal is given back. A terminal that has
            // closed ends the wait at once; the first reason is the one told.
            try {
                program.console.pause(1);
            } catch (const ProgramEnd&) {
            }
            throw;
        }
    }
}
