#pragma once
// The settings screen of the main menu's "P": a new source directory, the
// page length and the report header; the settings file is written whenever
// the screen is left.

#include "app/screen_loop.h"

Screen showSettingsScreen(Program& program);
