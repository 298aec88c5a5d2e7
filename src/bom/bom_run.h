#pragma once
// The bill-of-materials run started by "S" in the main menu.

#include "app/screen_loop.h"

// Takes today's date anew and reads the chosen part list; the main menu
// follows.
Screen runBillOfMaterials(Program& program);
