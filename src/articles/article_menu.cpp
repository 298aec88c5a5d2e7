#include "articles/article_menu.h"

Screen showArticleMenu(Program&) { return Screen::MainMenu; }
