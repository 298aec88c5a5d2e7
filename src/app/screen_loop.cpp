#include "app/screen_loop.h"

#include "app/main_menu.h"
#include "articles/article_form.h"
#include "articles/article_lists.h"
#include "articles/article_menu.h"
#include "articles/article_search.h"
#include "articles/stock_movement.h"
#include "bom/bom_run.h"
#include "console/codepage.h"
#include "console/frame.h"
#include "console/text_writer.h"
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

}  // namespace

void showFailure(Program& program, const FileFailure& failure) {
    TextConsole& console = program.console;
    // Print items: a line that does not fit behind the cursor starts on the
    // next row instead of breaking in the middle of a word.
    printText(console, " Es kann laut Pfadangabe, in Programm Einstellungen, keine mögliche"_dos);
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
            // moment before the terminal is given back.
            program.console.pause(1);
            throw;
        }
    }
}
