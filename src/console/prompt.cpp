/*
 * Asks a question, collects a line key by key and turns it into a text or a number. Both prompts
 * share askUntilAccepted, which repeats the question until the reader passed to it returns a
 * value; an empty optional means refused.
 */
#include "console/prompt.h"

#include <algorithm>
#include <optional>

#include "console/format.h"
#include "console/frame.h"
#include "platform/keys.h"

namespace {

bool onlyBlanks(std::string_view text) { return text.find_first_not_of(' ') == std::string_view::npos; }

// Exactly one byte from 32 up, except 127. The cast matters where char is signed: codes above 127
// would be negative and fail the comparison.
bool printable(const std::string& key) {
    return key.size() == 1 && static_cast<unsigned char>(key[0]) >= 32 && key[0] != 127;
}

// Echoes typed characters at the cursor until Enter. Backspace takes back
// the last one on the screen as well. Typing stops at the screen's right
// edge, so the line never wraps into the next row or the status bar. Esc and
// the other keys that type nothing are ignored: the line cannot be abandoned.
std::string readTypedLine(TextConsole& console) {
    std::string line;
    TypingCursor cursor(console);
    for (;;) {
        cursor.at(console.cursorRow(), console.cursorColumn());
        const std::string key = readKey(console);
        if (key == keys::enter) return line;
        if (key == keys::backspace) {
            if (line.empty()) continue;
            line.pop_back();
            // After a full row the column is 81, so this gives 80, the cell of the last character.
            // As line is not empty, the column stays at 1 or more.
            const int column = console.cursorColumn() - 1;
            console.moveTo(console.cursorRow(), column);
            console.write(" ");
            console.moveTo(console.cursorRow(), column);
        } else if (printable(key) && console.cursorColumn() <= screenColumns) {
            line += key;
            console.write(key);
        }
    }
}

std::optional<std::string> readTextAnswer(std::string_view line) {
    // For a line of blanks the search gives npos; min then removes the whole line instead of
    // reaching past its end.
    line.remove_prefix(std::min(line.size(), line.find_first_not_of(' ')));
    if (!line.empty() && line.front() == '"') {
        const std::size_t closing = line.find('"', 1);
        // Without a closing quote the rest of the line is the answer, trailing blanks included.
        if (closing == std::string_view::npos) return std::string(line.substr(1));
        if (!onlyBlanks(line.substr(closing + 1))) return std::nullopt;
        // For "a,b" in quotes closing is 4, and the 3 characters from index 1 are a,b.
        return std::string(line.substr(1, closing - 1));
    }
    if (line.find(',') != std::string_view::npos) return std::nullopt;
    // When nothing is left, npos + 1 wraps to 0 and the answer is empty.
    return std::string(line.substr(0, line.find_last_not_of(' ') + 1));
}


template <typename Read>
auto askUntilAccepted(TextConsole& console, std::string_view prompt, PromptForm form, Read read) {
    for (;;) {
        console.write(prompt);
        if (form == PromptForm::QuestionMark) console.write("? ");
        const std::string line = readTypedLine(console);
        // Comes before the answer is judged, so in this form a refusal leaves an empty row above
        // the message.
        if (form == PromptForm::NewLine) console.writeLine();
        if (auto answer = read(line)) return *answer;
        console.writeLine();
        console.write("Korrigieren Sie die Eingabe");
        console.writeLine();
    }
}

}  // namespace

std::optional<float> readNumberAnswer(std::string_view line) {
    const ScannedNumber number = scanNumber(line);
    // With 12,5 the scan stops at the comma after 2 characters; the rest is not blank, so the line
    // is refused rather than read as 12.
    if (!number.inRange || !onlyBlanks(line.substr(number.length))) return std::nullopt;
    return number.value;
}

std::string promptText(TextConsole& console, std::string_view prompt, PromptForm form) {
    return askUntilAccepted(console, prompt, form, readTextAnswer);
}

float promptNumber(TextConsole& console, std::string_view prompt, PromptForm form) {
    return askUntilAccepted(console, prompt, form, [](std::string_view line) { return readNumberAnswer(line); });
}
