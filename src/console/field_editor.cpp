#include "console/field_editor.h"

#include <algorithm>
#include <optional>
#include <string_view>

#include "console/format.h"
#include "console/frame.h"
#include "platform/keys.h"

namespace {

// Writes text from column start on, leaving out what would stand left of
// firstColumn, and ends the row as every drawing of a field does.
void drawFrom(TextConsole& console, int row, int start, std::string_view text, int firstColumn) {
    if (start < firstColumn) {
        text.remove_prefix(std::min(text.size(), static_cast<std::size_t>(firstColumn - start)));
        start = firstColumn;
    }
    console.moveTo(row, start);
    console.write(text);
    console.writeLine();
}

void drawBlankField(TextConsole& console, int row, int column, int length) {
    console.setColour(7, 1);
    drawFrom(console, row, column, std::string(static_cast<std::size_t>(std::max(length, 0)), ' '), column);
}

// The edited text right-aligned in the field; a text longer than the field
// shows its last characters.
void drawEditedText(TextConsole& console, int row, int column, int length, const std::string& text) {
    drawBlankField(console, row, column, length);
    const int last = column + length - 1;
    drawFrom(console, row, last + 1 - static_cast<int>(text.size()), text, column);
}

// The text ends in the last cell with a blank before it, so a full field
// puts that blank in the cell left of the field (never left of column 1).
void drawFinalText(TextConsole& console, int row, int column, int length, const std::string& text) {
    console.setColour(7, 1);
    const std::size_t shown = std::min(text.size(), static_cast<std::size_t>(std::max(length, 0)));
    const std::string piece = " " + text.substr(text.size() - shown);
    drawFrom(console, row, column + length - static_cast<int>(piece.size()), piece, 1);
    console.setColour(7, 0);
}

// The cursor stands on the field's last cell, where typed characters come in.
int lastCell(int column, int length) { return column + std::max(length, 1) - 1; }

bool fits(const std::string& text, int length) { return static_cast<int>(text.size()) < length; }

enum class F1 { ends, ignored };

// The key code a key ends a text or number field with; none for a key that
// edits the field or is ignored.
std::optional<std::string> endingKey(const std::string& pressed, F1 f1) {
    if (pressed == keys::enter || pressed == keys::escape) return pressed;
    if (pressed == keys::up) return fieldKey::previous;
    if (pressed == keys::down) return fieldKey::next;
    if (pressed == keys::f1 && f1 == F1::ends) return fieldKey::save;
    return std::nullopt;
}

}  // namespace

void editTextField(TextConsole& console, int row, int column, int length, std::string& text, std::string& key) {
    drawBlankField(console, row, column, length);
    std::string edited = text;
    TypingCursor cursor(console);
    cursor.at(row, lastCell(column, length));
    for (;;) {
        drawEditedText(console, row, column, length, edited);
        const std::string pressed = readKey(console);
        if (auto ending = endingKey(pressed, F1::ends)) {
            key = *ending;
            break;
        }
        if (pressed == keys::del) {
            edited.clear();
        } else if (keys::isExtended(pressed) || pressed == keys::tab) {
            // A Tab stored in a text would never match a part list's text.
            continue;
        } else if (pressed == keys::backspace) {
            if (!edited.empty()) edited.pop_back();
        } else if (fits(edited, length)) {
            edited += pressed;
        }
    }
    drawFinalText(console, row, column, length, edited);
    text = edited;
}

void showTextField(TextConsole& console, int row, int column, int length, const std::string& text) {
    const std::size_t cells = static_cast<std::size_t>(std::max(length, 0));
    drawFrom(console, row, column, std::string(cells, ' '), 1);
    // A text longer than the field (one read from a file) is cut at the field's end.
    const std::string_view shown = std::string_view(text).substr(0, std::min(cells, text.find_last_not_of(' ') + 1));
    drawFrom(console, row, column, shown, 1);
}

void editNumberField(TextConsole& console, int row, int column, int length, float& value, std::string& key) {
    drawBlankField(console, row, column, length);
    std::string edited = formatNumber(value);
    if (edited == " 0") edited.clear();
    bool changed = false;
    TypingCursor cursor(console);
    cursor.at(row, lastCell(column, length));
    for (;;) {
        drawEditedText(console, row, column, length, edited);
        const std::string pressed = readKey(console);
        if (auto ending = endingKey(pressed, F1::ignored)) {
            key = *ending;
            break;
        }
        if (pressed == keys::backspace) {
            changed = changed || !edited.empty();
            if (!edited.empty()) edited.pop_back();
        } else if (pressed.size() == 1 && ((pressed[0] >= '0' && pressed[0] <= '9') || pressed[0] == '-')) {
            changed = changed || fits(edited, length);
            if (fits(edited, length)) edited += pressed;
        }
    }
    if (edited.empty()) edited = "0";
    drawFinalText(console, row, column, length, edited);
    // The plain form has seven digits: read back, it would round a value
    // that was only passed.
    if (changed) value = parseNumber(edited);
}

namespace {

constexpr int integerRoom = 6;  // cells 1 to 6; cell 7 holds the input marker while it is typed

enum class PricePhase { integerPart, firstDecimal, secondDecimal, complete };

struct PriceInput {
    std::string integerPart;
    std::string decimal1;  // empty or one digit
    std::string decimal2;
    PricePhase phase = PricePhase::integerPart;
    bool operator==(const PriceInput&) const = default;
};

PriceInput splitPrice(float value) {
    std::string plain = formatNumber(value);
    plain.erase(0, plain.find_first_not_of(' '));
    PriceInput input;
    const std::size_t point = plain.find('.');
    input.integerPart = plain.substr(0, point);
    if (point != std::string::npos) {
        input.decimal1 = plain.substr(point + 1, 1);
        if (point + 2 < plain.size()) input.decimal2 = plain.substr(point + 2, 1);
    }
    return input;
}

// Integer part, comma and decimals, the integer part ending in cell 6 while
// it is typed and in cell 7 afterwards.
void drawPriceDigits(TextConsole& console, int row, int column, const PriceInput& input) {
    const std::string digits = input.phase == PricePhase::integerPart
                                   ? input.integerPart + " ," + input.decimal1 + input.decimal2
                                   : " " + input.integerPart + "," + input.decimal1 + input.decimal2;
    console.setColour(7, 1);
    drawFrom(console, row, column, "       ,  ", column);
    drawFrom(console, row, column + 6 - static_cast<int>(input.integerPart.size()), digits, column);
}

// The cell the next digit goes to: the marker's, or the last one when the price is complete.
int priceInputCell(int column, const PriceInput& input) {
    switch (input.phase) {
        case PricePhase::integerPart: return column + 6;
        case PricePhase::firstDecimal: return column + 8;
        case PricePhase::secondDecimal:
        case PricePhase::complete: return column + 9;
    }
    return column + 9;
}

void drawPriceMarker(TextConsole& console, int row, int column, const PriceInput& input) {
    const auto markerOr = [](const std::string& digit) { return digit.empty() ? std::string("_") : digit; };
    console.setColour(23, 1);
    switch (input.phase) {
        case PricePhase::integerPart: drawFrom(console, row, column + 6, "_", column); break;
        case PricePhase::firstDecimal: drawFrom(console, row, column + 8, markerOr(input.decimal1), column); break;
        case PricePhase::secondDecimal: drawFrom(console, row, column + 9, markerOr(input.decimal2), column); break;
        case PricePhase::complete: break;
    }
    console.setColour(7, 1);
}

void typePriceDigit(PriceInput& input, char digit) {
    switch (input.phase) {
        case PricePhase::integerPart:
            // A lone 0 (the start from a zero price) gives way to the first digit typed.
            if (input.integerPart == "0")
                input.integerPart = digit;
            else if (static_cast<int>(input.integerPart.size()) < integerRoom)
                input.integerPart += digit;
            break;
        case PricePhase::firstDecimal:
            input.decimal1 = digit;
            input.phase = PricePhase::secondDecimal;
            break;
        case PricePhase::secondDecimal:
            input.decimal2 = digit;
            input.phase = PricePhase::complete;
            break;
        case PricePhase::complete: break;
    }
}

void erasePriceCharacter(PriceInput& input) {
    switch (input.phase) {
        case PricePhase::firstDecimal:
            input.phase = PricePhase::integerPart;
            [[fallthrough]];
        case PricePhase::integerPart:
            if (!input.integerPart.empty()) input.integerPart.pop_back();
            break;
        case PricePhase::secondDecimal:
            input.decimal1.clear();
            input.phase = PricePhase::firstDecimal;
            break;
        case PricePhase::complete:
            input.decimal2.clear();
            input.phase = PricePhase::secondDecimal;
            break;
    }
}

void handlePriceKey(PriceInput& input, const std::string& key) {
    if (key == keys::backspace) {
        erasePriceCharacter(input);
        return;
    }
    if (input.phase == PricePhase::complete || key.size() != 1) return;
    const char typed = key[0];
    if (typed >= '0' && typed <= '9') {
        typePriceDigit(input, typed);
    } else if (typed == '-' && input.integerPart.empty()) {
        input.integerPart = "-";
    } else if ((typed == ',' || typed == '.') && input.phase == PricePhase::integerPart) {
        // A number pad that gives "." means the decimal comma.
        if (input.integerPart.empty()) input.integerPart = "0";
        input.phase = PricePhase::firstDecimal;
    }
}

}  // namespace

void editPriceField(TextConsole& console, std::string& text, float& value, int row, int column) {
    console.setColour(7, 1);
    drawFrom(console, row, column, "       ,  ", column);
    PriceInput input = splitPrice(value);
    bool changed = false;
    TypingCursor cursor(console);
    for (;;) {
        drawPriceDigits(console, row, column, input);
        drawPriceMarker(console, row, column, input);
        cursor.at(row, priceInputCell(column, input));
        const std::string pressed = readKey(console);
        if (pressed == keys::enter) break;
        const PriceInput before = input;
        handlePriceKey(input, pressed);
        changed = changed || input != before;
    }
    for (std::string* part : {&input.integerPart, &input.decimal1, &input.decimal2})
        if (part->empty()) *part = "0";
    input.phase = PricePhase::complete;
    drawPriceDigits(console, row, column, input);
    text = input.integerPart + "," + input.decimal1 + input.decimal2;
    // The number the text shows: the sign of the integer part covers the
    // decimals too. A price only passed keeps what it was, also the digits
    // the field has no room for (0.125, 12345678).
    if (changed) value = parseNumber(input.integerPart + "." + input.decimal1 + input.decimal2);
    console.setColour(7, 0);
}
