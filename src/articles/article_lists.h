#pragma once
// The article print files: three lists of all articles, sorted by article number.

#include "app/screen_loop.h"

Screen writeArticleLists(Program& program);
