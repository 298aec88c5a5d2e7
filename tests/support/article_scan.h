#pragma once
// The plain article lookup that every faster one is measured against:
// records read into the buffer one by one from record 1 until one matches.
// Afterwards the buffer holds the match, else the last record; it stays as
// it was when nothing is read (an empty value, or no records).

#include <string_view>

#include "articles/article_file.h"
#include "articles/article_lookup.h"

inline std::string_view scannedField(std::string_view field) {
    return field.substr(0, field.find_last_not_of(' ') + 1);
}

inline ArticleMatch scanForArticle(ArticleFile& file, std::string_view value, std::string_view package,
                                   ArticleRecord& buffer) {
    auto eitherIs = [](std::string_view field1, std::string_view field2, std::string_view text) {
        return scannedField(field1) == text || scannedField(field2) == text;
    };
    ArticleMatch match;
    if (!value.empty()) {
        for (int r = 1; r <= articleCount(file); ++r) {
            readArticle(file, r, buffer);
            if (eitherIs(buffer.value1, buffer.value2, value) && eitherIs(buffer.package1, buffer.package2, package)) {
                match.found = 1;
                match.recordNumber = r;
                match.matchedArticleNumber = std::string(scannedField(buffer.articleNumber));
                break;
            }
        }
    }
    match.stored = encodeArticle(buffer);
    return match;
}
