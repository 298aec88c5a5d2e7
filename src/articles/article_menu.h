#pragma once
// The article menu: the hub of the article database. It is drawn afresh,
// stock value included, every time it is entered, and returns the screen
// the user chose.

#include "app/screen_loop.h"

Screen showArticleMenu(Program& program);
