#pragma once
// The frame of every screen: title bar on row 2, status bar on row 25, and
// the two ways of waiting for a key.

#include <string>
#include <string_view>

#include "console/text_console.h"

void drawTitleBar(TextConsole& console, int foreground);
// The screen cleared in 7 on 0 and title across row 1 in yellow on red, the
// cursor at the start of row 2; the colour stays yellow on red.
void clearWithRedTitle(TextConsole& console, std::string_view title);
void showMessage(TextConsole& console, std::string_view message);
void clearMessage(TextConsole& console);
// Blinks " Weiter mit Taste ..." on the next row until a key comes; leaves
// colour 14 on 0.
void waitForKey(TextConsole& console);
// The same, with statusMessage on the status bar while it waits.
void waitForKey(TextConsole& console, std::string_view statusMessage);
// Waits for a key and returns it, showing nothing.
std::string readKey(TextConsole& console);
