#pragma once
// The article number of the entry form: finding the record it names, and
// proposing the next free one.

#include <string>

#include "articles/article_file.h"

struct NumberLookup {
    bool found = false;
    int recordNumber = 0;  // the record found; 0 when none was
};

// Reads the records from 1 on into buffer until one matches numberText
// without blanks at either end: its article number without blanks at either
// end equals it, or it is "sa" followed by the plain form of the record
// number ("sa 7"). An empty text finds a blank article number. Afterwards
// buffer holds the match, else the last record; with no records it stays as
// it is. A record without the tag ends the program (endOnDamagedArticle);
// nothing is written.
NumberLookup findArticleNumber(ArticleFile& file, const std::string& numberText, ArticleRecord& buffer);

// One more than the number the article number begins with ("0815" gives
// "816", "A12" gives "1"), in its plain form without the leading blank.
std::string nextArticleNumber(const std::string& articleNumber);
