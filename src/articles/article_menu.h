#pragma once
// The article menu: the hub of the article database, with the stock value.

#include "app/screen_loop.h"

Screen showArticleMenu(Program& program);
