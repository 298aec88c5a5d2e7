#pragma once
// Article files for the lookup tests: records with the four key fields set,
// stored as the article file holds them.

#include <string>
#include <string_view>
#include <vector>

#include "articles/article_file.h"
#include "support/temp_dir.h"

inline std::string storedBytes(const ArticleRecord& record) {
    const ArticleBytes bytes = encodeArticle(record);
    return std::string(bytes.data(), bytes.size());
}

inline ArticleRecord keyedArticle(std::string number, std::string package1, std::string value1,
                                  std::string package2 = "", std::string value2 = "") {
    ArticleRecord record = blankArticle();
    record.articleNumber = std::move(number);
    record.package1 = std::move(package1);
    record.package2 = std::move(package2);
    record.value1 = std::move(value1);
    record.value2 = std::move(value2);
    record.tag = "ST29";
    return record;
}

// "StArti32.txt" in dir holding the records, then tail (a partial record).
inline void storeArticles(const TempDir& dir, const std::vector<ArticleRecord>& records, std::string_view tail = "") {
    std::string bytes;
    for (const ArticleRecord& record : records) bytes += storedBytes(record);
    dir.write("StArti32.txt", bytes + std::string(tail));
}
