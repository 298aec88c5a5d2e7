#pragma once
// The bill-of-materials run started by "S" in the main menu.

#include "app/screen_loop.h"

// Takes today's date anew, reads the chosen part list and writes its three
// lists; the main menu follows.
Screen runBillOfMaterials(Program& program);
