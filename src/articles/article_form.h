#pragma once
// The article entry form: creates and changes articles, one cycle per
// article number. Esc in the number prompt or in a text or number field
// returns to the article menu without writing anything.

#include "app/screen_loop.h"

Screen runArticleForm(Program& program);
