#pragma once
#include "app/screen_loop.h"

// Draws the main menu afresh and dispatches its keys.
Screen runMainMenu(Program& program);

// The closing screen: title bar in light green, the thanks on row 10.
void showExitScreen(Program& program);

// Sets date to today's date as dd.mm.yyyy.
void toGermanDate(const Program& program, std::string& date);

// Makes room for the parts, sets today's date, loads the settings and runs
// the screens until the program ends.
void startUp(Program& program);
