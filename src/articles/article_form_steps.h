#pragma once
// The eighteen field steps of the entry form, from the first package to the
// third price, moving forward and back through the record buffer.

#include <string>

#include "app/program.h"

// What one cycle of the form knows about its article.
struct FormCycle {
    std::string numberText;  // as typed, untrimmed, or the proposed number
    bool articleFound = false;
    int recordNumber = 0;    // the record the save question writes
    std::string statusText;  // what the status bar shows now
};

// The status bar shows message; the cycle remembers it.
void say(TextConsole& console, FormCycle& cycle, std::string_view message);

enum class StepsEnd {
    save,    // on to the save question
    leave,   // Esc: back to the article menu, nothing written
    reopen,  // cursor up in the first step: the form starts again
};

// Runs the steps from the first one on, storing each field accepted forward
// (or saved with F1) into the record buffer. For a new article the fields
// whose steps start empty are emptied first.
StepsEnd runFieldSteps(Program& program, FormCycle& cycle);
