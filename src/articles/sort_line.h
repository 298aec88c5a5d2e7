#pragma once
// One article as a line of the intermediate file of the print lists
// ("ARTIKEL3.DAT", sorted into "Artikel3.sor"): 22 comma-separated fields in
// record order, the article number first, so that sorting the lines sorts
// the articles by number.

#include <optional>
#include <string>
#include <string_view>

#include "articles/article_record.h"
#include "console/field_reader.h"

// The fields of one line as the lists read them back: texts as written
// (blanks at both ends already removed), numbers as parsed. The texts are
// views into the reader's text and live as long as the reader.
struct SortLine {
    std::string_view articleNumber;
    std::string_view package1;
    std::string_view package2;
    std::string_view value1;
    std::string_view value2;
    std::string_view description1;
    std::string_view description2;
    std::string_view tag;
    float assemblyPrice = 0;
    std::string_view supplier1;
    std::string_view orderNumber1;
    float price1 = 0;
    std::string_view supplier2;
    std::string_view orderNumber2;
    float price2 = 0;
    std::string_view supplier3;
    std::string_view orderNumber3;
    float price3 = 0;
    float quantity = 0;
    std::string_view location;
    float rZahl = 0;
    std::string_view changeDate;
};

// The numbers of a line as a reader takes them back from its text: seven
// significant digits, so not always the record's own values.
struct SortLineNumbers {
    float assemblyPrice = 0;
    float price1 = 0;
    float price2 = 0;
    float price3 = 0;
    float quantity = 0;
    float rZahl = 0;
};

// A text of the record as its line holds it: without blanks at either end.
// A view into text.
std::string_view sortLineText(std::string_view text);

// The record's line, CR LF included: every text without blanks at either
// end and in quotes, every number (rZahl too) in comma-separated form. The
// tag is not checked; it is written like any other text.
std::string formatSortLine(const ArticleRecord& record);
// The line of the record that article views, appended to text.
void appendSortLine(std::string& text, const ArticleView& article);
// The same, with the line's numbers as they read back, so that the lines can
// be split later without parsing a number.
void appendSortLine(std::string& text, const ArticleView& article, SortLineNumbers& numbers);

// The 22 fields of the next line; a file that ends before them fails with
// "Eingabe nach Dateiende".
SortLine readSortLine(FieldReader& reader);

// The fields of one whole line that appendSortLine wrote (CR LF included),
// found in place without a reader: what readSortLine reads from that line,
// a Ctrl-Z inside a text being a character of it. Nothing when a text of the
// line holds a quote, which the line holds doubled, or code 0, which the
// reader drops: such a line is left to readSortLine. The texts are views
// into line.
std::optional<SortLine> splitSortLine(std::string_view line);
// The same for a line that appendSortLine wrote together with numbers: they
// are what its number fields read as, so they are taken instead.
std::optional<SortLine> splitSortLine(std::string_view line, const SortLineNumbers& numbers);

