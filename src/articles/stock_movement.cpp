#include "articles/stock_movement.h"

Screen bookStockMovement(Program&) { return Screen::ArticleMenu; }
