/*
 * Runs the field steps as a small state machine driven by a table. Each step edits one field of
 * the record buffer and returns a Next, which names the step to run after it or ends the loop with
 * a StepsEnd. Steps are numbered from 1, and 0 means that the loop is over. Accepted values go
 * straight into the buffer and are not taken back when the user leaves, so it is up to the caller
 * whether anything reaches the file.
 */
#include "articles/article_form_steps.h"

#include "console/field_editor.h"
#include "console/format.h"
#include "console/frame.h"
#include "console/text_ops.h"
#include "console/text_writer.h"
#include "platform/codepage.h"
#include "platform/speaker.h"

namespace {

enum class Editor { text, quantity, price };
// Only save changes the path of a text step. With next, F1 stores the text and goes on as Enter
// does.
enum class OnF1 { ignored, save, next };

constexpr int reopenForm = 0;  // the Back of the first step: the number prompt, the form opened anew
// For the price steps, which never call goBack; as a step number it would index outside the table.
constexpr int noWayBack = -1;

struct FieldStep {
    Editor editor;
    int row;
    int column;
    int length;  // for text steps also the width of the field in the record
    // Each row sets just one of text and number and leaves the other null; emptyNewArticleFields
    // relies on the null to tell them apart.
    std::string ArticleRecord::*text;
    float ArticleRecord::*number;
    std::string_view status;
    // Fields without this mark, such as the first package and the suppliers, are carried over into
    // a new article from the record in the buffer.
    bool emptyForNewArticle;
    // A step number counted from 1, or one of the two constants above. It need not be the step
    // before: supplier 2 (13) leads back to supplier 1 (10), and supplier 1 to the quantity (8),
    // past the price that has no way back.
    int back;
    OnF1 f1;
};

constexpr std::string_view moveOn = "Weiter mit RETURN, abb. mit Esc, löschen mit Löschpfeil nach links"_dos;
constexpr std::string_view valueMissing =
    "Hier muß ein Wert angegeben werden!   (Groß- und Kleinschreibung beachten!)"_dos;
// Must stay the beginning of valueMissing, since runTextStep recognises the refusal on the status
// bar by it.
constexpr std::string_view valueMissingStart = "Hier muß ein Wert"_dos;
constexpr Tone valueMissingTone = speakerTone(1320, 5);

using R = ArticleRecord;
// The position in this table is the step number. Inserting or moving a row shifts the back
// numbers, valueStep, orderNumber1Step and the literal 9, 10, 13 and 16 in the functions below.
constexpr FieldStep steps[] = {
    {Editor::text, 6, 27, 14, &R::package1, nullptr,
     "Package, siehe EAGLE Part-List (bitte Groß- und Kleinschreibung beachten!)"_dos, false, reopenForm, OnF1::save},
    {Editor::text, 7, 27, 14, &R::package2, nullptr, "mögliche zweite Gehäuse-Eingabe (Package)"_dos, true, 1, OnF1::save},
    {Editor::text, 9, 27, 14, &R::value1, nullptr,
     "Value, siehe EAGLE Part-List (bitte Groß- und Kleinschreibung beachten!)"_dos, true, 2, OnF1::save},
    {Editor::text, 10, 27, 14, &R::value2, nullptr, "mögliche zweite Wert-Eingabe (PValue)"_dos, true, 3, OnF1::save},
    {Editor::text, 12, 27, 30, &R::description1, nullptr, moveOn, false, 4, OnF1::save},
    {Editor::text, 13, 27, 30, &R::description2, nullptr, "", true, 5, OnF1::save},
    {Editor::text, 14, 27, 5, &R::location, nullptr, moveOn, false, 6, OnF1::save},
    {Editor::quantity, 14, 49, 7, nullptr, &R::quantity, moveOn, true, 7, OnF1::ignored},
    {Editor::price, 16, 27, 10, nullptr, &R::assemblyPrice, "mögliche Bestückungskosten"_dos, false, noWayBack,
     OnF1::ignored},
    {Editor::text, 18, 17, 15, &R::supplier1, nullptr, "möglicher 1. Lieferant, leeres Feld = speichern j/n"_dos, false,
     8, OnF1::next},
    {Editor::text, 18, 35, 15, &R::orderNumber1, nullptr, "Bestell-Nummer des 1. Lieferanten", true, 10, OnF1::next},
    {Editor::price, 18, 60, 10, nullptr, &R::price1, "Preis des 1. Lieferanten ", false, noWayBack, OnF1::ignored},
    {Editor::text, 19, 17, 15, &R::supplier2, nullptr, "zweiter möglicher Lieferant, leeres Feld = speichern j/n"_dos,
     false, 10, OnF1::next},
    {Editor::text, 19, 35, 15, &R::orderNumber2, nullptr, "Bestell-Nummer des 2. Lieferanten", true, 13, OnF1::next},
    {Editor::price, 19, 60, 10, nullptr, &R::price2, "Preis des 2. Lieferanten ", false, noWayBack, OnF1::ignored},
    {Editor::text, 20, 17, 15, &R::supplier3, nullptr, "dritter möglicher Lieferant, leeres Feld = speichern j/n"_dos,
     false, 13, OnF1::next},
    {Editor::text, 20, 35, 15, &R::orderNumber3, nullptr, "Bestell-Nummer des 3. Lieferanten", true, 16, OnF1::next},
    {Editor::price, 20, 60, 10, nullptr, &R::price3, "Preis des 3. Lieferanten  ", false, noWayBack, OnF1::ignored},
};
constexpr int stepCount = static_cast<int>(std::size(steps));
constexpr int valueStep = 3;
constexpr int orderNumber1Step = 11;

// Where a step leads: another step, or out of the steps.
struct Next {
    // While step is not 0, end is ignored.
    int step = 0;
    StepsEnd end = StepsEnd::save;
};

Next toStep(int step) { return {step, {}}; }
Next endWith(StepsEnd end) { return {0, end}; }

// Valid for 1 to stepCount; step 1 is steps[0].
const FieldStep& stepAt(int step) { return steps[step - 1]; }

std::string withoutTrailingBlanks(const std::string& text) { return trimBlanks(text, Trim::Right); }

void showQuantity(TextConsole& console, float quantity) {
    console.moveTo(14, 49);
    // Blanks the seven places of the field first, so that nothing the editor drew there is left
    // beside the number.
    console.write(std::string(7, ' '));
    console.moveTo(14, 49);
    printMasked(console, quantity, "#######");
}

// An empty supplier ends the entry: its order number and price and all data
// of the suppliers after it are cleared.
bool clearAfterEmptySupplier(ArticleRecord& record, int step) {
    // 15 is the stored width of the supplier and order number fields alike.
    const std::string blank(15, ' ');
    if (step == 10 && withoutTrailingBlanks(record.supplier1).empty()) {
        record.supplier2 = record.supplier3 = blank;
        record.orderNumber1 = record.orderNumber2 = record.orderNumber3 = blank;
        record.price1 = record.price2 = record.price3 = 0;
        return true;
    }
    if (step == 13 && withoutTrailingBlanks(record.supplier2).empty()) {
        record.supplier3 = record.orderNumber2 = record.orderNumber3 = blank;
        record.price2 = record.price3 = 0;
        return true;
    }
    if (step == 16 && withoutTrailingBlanks(record.supplier3).empty()) {
        record.orderNumber3 = blank;
        record.price3 = 0;
        return true;
    }
    return false;
}

// Holds references only, so a step that assigns to record changes the program's record buffer at
// once.
struct StepRun {
    FormCycle& cycle;
    TextConsole& console;
    ArticleRecord& record;
};

// The value step again, with the message and the tone that an empty value gets.
Next refuseMissingValue(StepRun& run) {
    say(run.console, run.cycle, valueMissing);
    run.console.beep(valueMissingTone.hertz, valueMissingTone.milliseconds);
    return toStep(valueStep);
}

// A new article saved before its value was typed would be one that no part
// list can find.
Next saveIfComplete(StepRun& run) {
    // A found article passes unchecked. For a new one the test works because value1 was blanked
    // before the first step; otherwise the value carried over from another record would pass as
    // typed.
    if (!run.cycle.articleFound && withoutTrailingBlanks(run.record.value1).empty()) return refuseMissingValue(run);
    return endWith(StepsEnd::save);
}

// What a new article takes from the record it starts from leaves out the
// fields its steps start empty, whether or not they are visited.
void emptyNewArticleFields(ArticleRecord& record) {
    for (const FieldStep& field : steps) {
        if (!field.emptyForNewArticle) continue;
        // Text fields are filled with blanks to their full width, not made empty, as the record
        // holds them.
        if (field.text != nullptr) record.*field.text = std::string(static_cast<std::size_t>(field.length), ' ');
        if (field.number != nullptr) record.*field.number = 0;
    }
}

Next goBack(const FieldStep& field) {
    // reopenForm has to be caught here: toStep(0) would end the loop with the default end, which
    // is save.
    return field.back == reopenForm ? endWith(StepsEnd::reopen) : toStep(field.back);
}

Next runTextStep(StepRun& run, int step) {
    const FieldStep& field = stepAt(step);
    // The refusal of an empty value stays on the status bar while it is corrected.
    if (step != valueStep || !run.cycle.statusText.starts_with(valueMissingStart))
        say(run.console, run.cycle, field.status);
    std::string& stored = run.record.*field.text;
    // For a new article a marked field starts empty on every visit, also when the user comes back
    // to it; other fields offer what the buffer holds.
    std::string text = !run.cycle.articleFound && field.emptyForNewArticle ? "" : withoutTrailingBlanks(stored);
    std::string key;
    editTextField(run.console, field.row, field.column, field.length, text, key);
    if (key == fieldKey::escape) return endWith(StepsEnd::leave);
    if (key == fieldKey::previous) {
        // The text being typed is dropped and the stored one drawn again, so the screen matches
        // the record.
        showTextField(run.console, field.row, field.column, field.length, stored);
        return goBack(field);
    }
    // F1 takes the text being typed as Enter would, then saves.
    const bool saveNow = key == fieldKey::save && field.f1 == OnF1::save;
    // Tested before anything is stored, so a found article keeps its value and the repeated step
    // offers it again. F1 does not get past this either.
    if (step == valueStep && text.empty()) return refuseMissingValue(run);
    // An order number 1 left empty takes the article number as it was typed.
    if (step == orderNumber1Step && text.empty()) text = run.cycle.numberText;
    stored = fitField(text, static_cast<std::size_t>(field.length));
    showTextField(run.console, field.row, field.column, field.length, stored);
    if (saveNow) return saveIfComplete(run);
    // Supplier steps have OnF1::next, so the return above cannot skip the clearing: F1 on an empty
    // supplier ends the entry just as Enter does.
    if (clearAfterEmptySupplier(run.record, step)) return endWith(StepsEnd::save);
    // Stays inside the table because the last step is a price, not a text.
    return toStep(step + 1);
}

Next runQuantityStep(StepRun& run, int step) {
    const FieldStep& field = stepAt(step);
    say(run.console, run.cycle, field.status);
    float& stored = run.record.*field.number;
    // The editor works on a copy, so Esc and cursor up leave the stored quantity as it was. A new
    // article starts from 0.
    float value = run.cycle.articleFound ? stored : 0;
    std::string key;
    editNumberField(run.console, field.row, field.column, field.length, value, key);
    if (key == fieldKey::escape) return endWith(StepsEnd::leave);
    if (key == fieldKey::previous) {
        showQuantity(run.console, stored);
        return goBack(field);
    }
    stored = value;
    showQuantity(run.console, stored);
    return toStep(step + 1);
}

// No key comes back from the price editor, so this step can only go forward: the value is stored
// and the next step follows.
Next runPriceStep(StepRun& run, int step) {
    const FieldStep& field = stepAt(step);
    if (step == 9) clearMessage(run.console);
    std::string status(field.status);
    if (step == stepCount) status += formatNumber(run.record.price1);
    say(run.console, run.cycle, status);
    float& stored = run.record.*field.number;
    float value = stored;
    std::string text;
    editPriceField(run.console, text, value, field.row, field.column);
    stored = value;
    run.console.moveTo(field.row, field.column);
    // The mask is ten places wide, the same as the length of the price fields.
    printMasked(run.console, stored, "#######.##");
    // After step 18 there is no row left, so the last price leads to the save question.
    return step == stepCount ? endWith(StepsEnd::save) : toStep(step + 1);
}

Next runStep(StepRun& run, int step) {
    switch (stepAt(step).editor) {
        case Editor::text: return runTextStep(run, step);
        case Editor::quantity: return runQuantityStep(run, step);
        case Editor::price: return runPriceStep(run, step);
    }
    return endWith(StepsEnd::leave);
}

}  // namespace

void say(TextConsole& console, FormCycle& cycle, std::string_view message) {
    showMessage(console, message);
    // Kept because runTextStep looks at it to decide whether a refusal is still showing; a message
    // shown without say would go unnoticed there.
    cycle.statusText = message;
}

StepsEnd runFieldSteps(Program& program, FormCycle& cycle) {
    StepRun run{cycle, program.console, program.recordBuffer};
    // Has to come before the first step, since F1 can save from there and skip the steps whose
    // fields must be empty.
    if (!cycle.articleFound) emptyNewArticleFields(run.record);
    Next next = toStep(1);
    while (next.step != 0) next = runStep(run, next.step);
    return next.end;
}
