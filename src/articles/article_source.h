#pragma once
// A readable text form of article records, from which tools/make_articles
// builds an article file: one article a line, the 21 fields of the record in
// record order (the tag left out, every record gets "ST29") separated by '|':
//
//   articleNumber | package1 | package2 | value1 | value2 | description1 |
//   description2 | assemblyPrice | supplier1 | orderNumber1 | price1 |
//   supplier2 | orderNumber2 | price2 | supplier3 | orderNumber3 | price3 |
//   quantity | location | rZahl | changeDate
//
// Blanks and tabs around a field are dropped. Texts are UTF-8 and become
// CP437; numbers take a decimal point, an empty number is 0. Empty lines and
// lines whose first character other than a blank is '#' are skipped.

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "articles/article_record.h"

struct ArticleSource {
    std::vector<ArticleRecord> articles;
    std::vector<std::string> warnings;  // texts cut to their field width, with line numbers
};

struct ArticleSourceError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Throws ArticleSourceError naming the line for a wrong field count, a
// character CP437 lacks or a number that does not read.
ArticleSource parseArticleSource(std::string_view utf8Text);

// The bytes of an article file holding the records in order.
std::string articleFileBytes(const std::vector<ArticleRecord>& articles);
