#pragma once
// A single question asked at the cursor: the prompt, then one typed line
// read as one answer by the rules of a comma-separated field. An answer that
// is followed by anything but blanks is refused with "Korrigieren Sie die
// Eingabe" and the question is asked again.

#include <optional>
#include <string>
#include <string_view>

#include "console/text_console.h"

enum class PromptForm {
    NewLine,       // the prompt as given; the cursor goes to the next row after the answer
    QuestionMark,  // "? " after the prompt; the cursor stays behind the answer
};

// A text answer: leading blanks skipped; in double quotes up to the closing
// quote, commas included; otherwise up to a comma (which is refused), with
// trailing blanks removed. Enter alone gives "".
std::string promptText(TextConsole& console, std::string_view prompt, PromptForm form);

// A number answer; blanks inside the number are ignored. Enter alone gives 0.
float promptNumber(TextConsole& console, std::string_view prompt, PromptForm form);

// A typed line read as promptNumber reads it; none when promptNumber would
// refuse it (anything but blanks after the number, a number too large).
std::optional<float> readNumberAnswer(std::string_view line);
