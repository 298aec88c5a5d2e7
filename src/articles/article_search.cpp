#include "articles/article_search.h"

Screen searchArticles(Program&) { return Screen::ArticleMenu; }
