/*
 * Draws the article menu and turns a key press into the screen that follows. The menu text is
 * drawn first, then the stock value is shown, and then a loop polls the keyboard until a key
 * stands for a choice. The choice leaves only as the returned Screen; nothing is kept here between
 * two calls.
 */
#include "articles/article_menu.h"

#include <string_view>

#include "articles/stock_value.h"
#include "console/frame.h"
#include "platform/codepage.h"
#include "platform/keys.h"

namespace {

constexpr int menuTop = 5;
constexpr int menuBottom = 22;

// A menu line is one text split around its key letter; only the letter is
// yellow.
struct MenuLine {
    int row;
    int column;
    std::string_view before;
    std::string_view key;
    std::string_view after;
};

// The letters here are only drawn. The switch in showArticleMenu decides what a key does, so a new
// letter has to be changed in both places.
constexpr MenuLine menuLines[] = {
    {6, 11, " Artikel ... ", "", ""},
    {8, 12, "", "A", "ufnehmen / ändern (<┘)"_dos},
    {9, 12, "Artikel ", "l", "öschen"_dos},
    {10, 12, "", "D", "ruckdateien von Artikeldatenbank erstellen"},
    {11, 12, "", "Z", "ugang-Abgang"},
    {12, 12, "Lager-Artikel-Wert: ", "", ""},
    {13, 12, "Artikel ", "s", "uchen"},
    {15, 12, "", "H", "AUPTMENÜ (E)"_dos},
};

// Counts on colour 7 on 0 being set for the text before the letter, and sets it again after the
// letter, so the next line starts right.
void drawMenuLine(TextConsole& console, const MenuLine& line) {
    console.moveTo(line.row, line.column);
    console.write(line.before);
    console.setColour(14, 0);
    console.write(line.key);
    console.setColour(7, 0);
    console.write(line.after);
}

void drawArticleMenu(TextConsole& console) {
    console.setColour(7, 0);
    console.resetTextWindow();
    console.clear();
    drawTitleBar(console, 14);
    console.setTextWindow(menuTop, menuBottom);
    console.clear();
    for (const MenuLine& line : menuLines) drawMenuLine(console, line);
    console.resetTextWindow();
}

// A key text that is not exactly one character gives code 0, which the menu ignores. Only a to z
// change: 'd' is 100 - 97 + 65 = 68, 'D'; Enter and Esc pass as they are.
char upper(const std::string& key) {
    const char c = key.size() == 1 ? key[0] : '\0';
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

// Deleting articles is not offered; the notice stays 3 seconds, and a key
// pressed meanwhile is kept for the menu drawn after it.
Screen refuseDeleting(TextConsole& console) {
    console.moveTo(18, 5);
    console.write("Zur Zeit nicht direkt möglich"_dos);
    console.pause(3);
    return Screen::ArticleMenu;
}

}  // namespace

Screen showArticleMenu(Program& program) {
    TextConsole& console = program.console;
    drawArticleMenu(console);
    showStockValue(program);
    for (;;) {
        const std::string key = console.pollKey();
        if (key.empty() || keys::isExtended(key)) continue;
        switch (upper(key)) {
            case 'A':
            case '\r': return Screen::ArticleForm;
            case 'L': return refuseDeleting(console);
            case 'D': return Screen::ArticleLists;
            case 'Z': return Screen::StockMovement;
            case 'S': return Screen::ArticleSearch;
            case 'H':
            case 'E':
            case '\b':
            case ' ':
            case '\x1b': return Screen::MainMenu;
            default: break;
        }
    }
}
