#pragma once
// Articles with the fields the search and the stock movement show, for
// files of whole records in the flow tests.

#include <string>
#include <vector>

#include "articles/article_file.h"
#include "console/text_ops.h"

struct ArticleFields {
    std::string articleNumber{};
    std::string package1{};
    std::string value1{};
    std::string value2{};
    std::string description1{};
    std::string supplier1{};
    std::string orderNumber1{};
    std::string orderNumber2{};
    std::string orderNumber3{};
    float price1 = 0;
    float quantity = 0;
    std::string location{};
    std::string changeDate{};
};

// The record as the file holds it: every text at its full width, tag "ST29".
inline ArticleRecord stockedArticle(const ArticleFields& fields) {
    ArticleRecord record = blankArticle();
    record.articleNumber = fitField(fields.articleNumber, 13);
    record.package1 = fitField(fields.package1, 14);
    record.value1 = fitField(fields.value1, 14);
    record.value2 = fitField(fields.value2, 14);
    record.description1 = fitField(fields.description1, 30);
    record.description2 = fitField("zweite Zeile", 30);
    record.tag = "ST29";
    record.assemblyPrice = 0.05f;
    record.supplier1 = fitField(fields.supplier1, 15);
    record.orderNumber1 = fitField(fields.orderNumber1, 15);
    record.price1 = fields.price1;
    record.supplier2 = fitField("Zweitlieferant", 15);
    record.orderNumber2 = fitField(fields.orderNumber2, 15);
    record.price2 = 0.25f;
    record.orderNumber3 = fitField(fields.orderNumber3, 15);
    record.quantity = fields.quantity;
    record.location = fitField(fields.location, 5);
    record.rZahl = 3;
    record.changeDate = fitField(fields.changeDate, 8);
    return record;
}

// Articles numbered 1 ... count ("A1", "A2", ...) whose value is the number
// with the given prefix.
inline std::vector<ArticleRecord> numberedArticles(int count, const std::string& valuePrefix = "V") {
    std::vector<ArticleRecord> records;
    for (int n = 1; n <= count; ++n)
        records.push_back(stockedArticle({.articleNumber = "A" + std::to_string(n),
                                          .value1 = valuePrefix + std::to_string(n),
                                          .quantity = static_cast<float>(n)}));
    return records;
}
