#pragma once
// The article print files (the article menu's "D"): after a question, every
// record goes as one comma-separated line into "ARTIKEL3.DAT", a copy of it
// named after the time is kept, the lines are sorted into "Artikel3.sor",
// and the three lists "ArtiDru1.txt", "ArtiDru2.txt" and "ArtiDru3.txt" are
// written from the sorted file and converted to the Windows code page.
// Copy and sort are done inside the program.

#include "app/screen_loop.h"

// Always continues in the article menu.
Screen writeArticleLists(Program& program);
