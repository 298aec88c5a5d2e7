#include "articles/article_lists.h"

Screen writeArticleLists(Program&) { return Screen::ArticleMenu; }
