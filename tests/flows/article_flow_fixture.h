#pragma once
// A whole program over a ScriptTerminal in a temporary directory, for the
// article screens: records stored beforehand, keys queued, the screen it
// stopped on and the article file it left. A plain struct, so that a table
// of cases can run one fresh program per case.

#include <optional>
#include <string>
#include <vector>

#include "app/main_menu.h"
#include "articles/article_file.h"
#include "console/text_ops.h"
#include "platform/failures.h"
#include "platform/keys.h"
#include "platform/script_terminal.h"
#include "support/article_store.h"
#include "support/screen_text.h"
#include "support/temp_dir.h"

// An article with every field set, so that a field taken from the wrong
// place shows.
inline ArticleRecord fullArticle(const std::string& number) {
    ArticleRecord record = blankArticle();
    record.articleNumber = fitField(number, 13);
    record.package1 = fitField("0805", 14);
    record.package2 = fitField("R0805", 14);
    record.value1 = fitField("4k7", 14);
    record.value2 = fitField("4,7k", 14);
    record.description1 = fitField("Widerstand 4,7 kOhm", 30);
    record.description2 = fitField("Metallfilm 1%", 30);
    record.tag = "ST29";
    record.assemblyPrice = 0.05f;
    record.supplier1 = fitField("Reichelt", 15);
    record.orderNumber1 = fitField("SMD-0805 4,7K", 15);
    record.price1 = 0.25f;
    record.supplier2 = fitField("Conrad", 15);
    record.orderNumber2 = fitField("403946", 15);
    record.price2 = 0.5f;
    record.supplier3 = fitField("Farnell", 15);
    record.orderNumber3 = fitField("9233440", 15);
    record.price3 = 1.75f;
    record.quantity = 120;
    record.location = fitField("B12", 5);
    record.rZahl = 7;
    record.changeDate = "01.02.06";
    return record;
}

struct ArticleFlow {
    TempDir dir;
    ScriptTerminal terminal;
    Program program{terminal, fixedClock(2006, 6, 24, 14, 30, 5), dir.path};
    bool ended = false;
    std::optional<std::string> programEnd;  // the reason of a ProgramEnd

    void store(const std::vector<ArticleRecord>& records, std::string_view tail = "") {
        storeArticles(dir, records, tail);
    }
    std::string articleFile() const { return dir.read("StArti32.txt"); }

    void type(std::string_view keys) { terminal.type(keys); }
    void press(const std::string& key) { terminal.press(key); }
    // Main menu "a", article menu Enter: the number prompt of the form.
    void openForm() { terminal.type("a\r"); }
    void check(std::function<void()> inspect) { terminal.check(std::move(inspect)); }

    // Runs from start-up until the program ends, ends on a ProgramEnd, or
    // the script runs out.
    void run() {
        try {
            startUp(program);
            ended = true;
        } catch (const ScriptExhausted&) {
        } catch (const ProgramEnd& end) {
            programEnd = end.what();
        }
    }

    const Frame& shown() const { return terminal.lastFrame(); }
    std::string line(int row) const { return screenLine(terminal.lastFrame(), row); }
    std::string row(int row) const { return screenRow(terminal.lastFrame(), row); }
    // The cells of row from column on, count of them.
    std::string cells(int row, int column, int count) const {
        return screenRow(terminal.lastFrame(), row).substr(static_cast<std::size_t>(column - 1),
                                                          static_cast<std::size_t>(count));
    }
    std::string status() const { return line(25); }
    std::string colours(int row) const { return colourMap(terminal.lastFrame(), row); }
};
