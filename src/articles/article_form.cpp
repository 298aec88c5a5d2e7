#include "articles/article_form.h"

#include "articles/article_file.h"
#include "articles/article_form_screen.h"
#include "articles/article_form_steps.h"
#include "articles/article_number.h"
#include "console/field_editor.h"
#include "console/frame.h"
#include "console/text_ops.h"
#include "console/text_writer.h"
#include "platform/codepage.h"

namespace {

constexpr int formTop = 3;

enum class CycleEnd { next, reopen, leave };

char upper(const std::string& key) {
    const char c = key.size() == 1 ? key[0] : '\0';
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

// Another program appended a record while the form was open: the new
// article went behind it, under the number the user now reads.
void reportOtherRecordNumber(Program& program, FormCycle& cycle, int expected) {
    TextConsole& console = program.console;
    say(console, cycle, "Als Satz " + std::to_string(cycle.recordNumber) + " gespeichert (Satz " +
                            std::to_string(expected) + " inzwischen belegt)  Weiter mit Taste");
    readKey(console);
}

// The record as the user left it, written under the file's lock. Another
// program may have changed the file since the form read it: a changed
// article gets the fields the user changed over the record as the file
// holds it now, so that no other change is undone (an untouched quantity is
// never written back); a new one goes behind the last record there is now.
void saveArticle(Program& program, ArticleFile& file, FormCycle& cycle, const ArticleRecord& loaded) {
    program.recordBuffer.tag = std::string(articleTag);
    const int expected = cycle.recordNumber;
    {
        const FileLock lock = lockArticleFile(file, LockMode::Exclusive);
        if (cycle.articleFound) {
            ArticleRecord current;
            readArticle(file, cycle.recordNumber, current);
            program.recordBuffer = mergeChangedFields(loaded, program.recordBuffer, current);
        } else {
            cycle.recordNumber = articleCount(file) + 1;
        }
        writeArticle(file, cycle.recordNumber, program.recordBuffer);
    }
    if (cycle.recordNumber != expected) reportOtherRecordNumber(program, cycle, expected);
}

// J writes the record buffer at recordNumber (over the found article, or
// appended as a new one); N writes nothing and waits for a key.
void askSaveArticle(Program& program, ArticleFile& file, FormCycle& cycle, const ArticleRecord& loaded) {
    TextConsole& console = program.console;
    say(console, cycle, "Speichern (j/n) ?");
    for (;;) {
        const char answer = upper(readKey(console));
        if (answer == 'J') {
            saveArticle(program, file, cycle, loaded);
            break;
        }
        if (answer == 'N') {
            say(console, cycle, "Artikel wurde nicht gespeichert !  Weiter mit Taste");
            readKey(console);
            break;
        }
    }
    closeArticleFile(file);
}

// A new article: the number as it will be stored, the record it will be
// written to shown at row 3. The rest of the buffer still holds the record
// the search ended on, which the new article starts from.
void prepareNewArticle(Program& program, FormCycle& cycle, int count) {
    TextConsole& console = program.console;
    if (trimBlanks(cycle.numberText).empty()) cycle.numberText = nextArticleNumber(program.recordBuffer.articleNumber);
    cycle.recordNumber = count + 1;
    console.moveTo(3, 50);
    printNumber(console, static_cast<float>(cycle.recordNumber));
    endLine(console);
    program.recordBuffer.articleNumber = fitField(trimBlanks(cycle.numberText), 13);
    clearFormValues(console, cycle.numberText);
}

CycleEnd runCycle(Program& program) {
    TextConsole& console = program.console;
    ArticleFile file = openArticleFile(program.workDir);
    // With no record to start from, a new article starts blank, also after
    // an earlier cycle left its unsaved values in the buffer.
    if (articleCount(file) == 0) program.recordBuffer = blankArticle();
    console.setTextWindow(formTop, screenRows);
    console.clear();
    drawArticleFormLabels(console);

    FormCycle cycle;
    say(console, cycle, "(<┘)  ohne Eingabe = nächste freie Artikel Nummer"_dos);
    std::string typed, key;
    editTextField(console, 4, 27, 13, typed, key);
    if (key == fieldKey::escape) return CycleEnd::leave;
    cycle.numberText = typed;

    NumberLookup lookup;
    {
        const FileLock lock = lockArticleFile(file, LockMode::Shared);
        lookup = findArticleNumber(file, cycle.numberText, program.recordBuffer);
    }
    const ArticleRecord loaded = program.recordBuffer;
    cycle.articleFound = lookup.found;
    if (lookup.found) {
        cycle.recordNumber = lookup.recordNumber;
        clearFormValues(console, cycle.numberText);
        showArticle(console, program.recordBuffer);
    } else {
        prepareNewArticle(program, cycle, articleCount(file));
    }
    console.setColour(7, 0);
    console.moveTo(4, 27);
    printText(console, program.recordBuffer.articleNumber);

    switch (runFieldSteps(program, cycle)) {
        case StepsEnd::leave: return CycleEnd::leave;
        case StepsEnd::reopen: return CycleEnd::reopen;
        case StepsEnd::save: break;
    }
    askSaveArticle(program, file, cycle, loaded);
    return CycleEnd::next;
}

void openForm(TextConsole& console) {
    console.resetTextWindow();
    console.setColour(7, 0);
    console.clear();
    drawArticleFormTitle(console);
}

}  // namespace

Screen runArticleForm(Program& program) {
    TextConsole& console = program.console;
    openForm(console);
    for (;;) {
        switch (runCycle(program)) {
            case CycleEnd::next: continue;
            // The form opened anew drops every change of the cycle.
            case CycleEnd::reopen: return Screen::ArticleForm;
            case CycleEnd::leave: console.resetTextWindow(); return Screen::ArticleMenu;
        }
    }
}
