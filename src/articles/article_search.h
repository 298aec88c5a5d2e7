#pragma once
// The article search: every article whose first value or first description
// holds a text, one screen line each, page by page, until an empty text.

#include "app/screen_loop.h"

Screen searchArticles(Program& program);
