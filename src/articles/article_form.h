#pragma once
// The article entry form: creates and changes articles, one cycle per article number.

#include "app/screen_loop.h"

Screen runArticleForm(Program& program);
