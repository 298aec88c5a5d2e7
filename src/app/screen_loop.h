#pragma once
// Every screen runs until the user leaves it and names the screen that comes
// next; runScreens is the one place where screens start.

#include "app/program.h"
#include "platform/failures.h"

enum class Screen { MainMenu, ArticleMenu, ArticleForm, ArticleSearch, StockMovement, ArticleLists, Settings, BomRun, End };

// Runs screens from the main menu until the program ends. A FileFailure
// anywhere shows the failure lines, waits for a key and returns to the main
// menu; open files are closed by unwinding.
void runScreens(Program& program);

// The recovery after a FileFailure: the two failure lines at the cursor, the
// key wait with the failed file and the reason on the status bar, the whole
// screen as text window again.
void showFailure(Program& program, const FileFailure& failure);
