#pragma once
// What the entry form draws besides its fields: the red title row, the
// labels and key-help rows, the emptied value columns and a loaded article.

#include <string>

#include "articles/article_record.h"
#include "console/text_console.h"

// Row 1 in yellow on red; row 2 stays empty.
void drawArticleFormTitle(TextConsole& console);

// The labels of rows 4 to 20 in yellow ("Package" and "Value" in grey) and
// the two key-help rows 22 and 23 in blue on grey.
void drawArticleFormLabels(TextConsole& console);

// Blanks the value columns of rows 4 to 21 from column 27 (on row 14 only
// up to the quantity's label), then shows numberText at row 4.
void clearFormValues(TextConsole& console, const std::string& numberText);

// The fields of a loaded article at their places.
void showArticle(TextConsole& console, const ArticleRecord& record);
