#include "articles/article_form.h"

Screen runArticleForm(Program&) { return Screen::ArticleMenu; }
