#pragma once
// One article of "StArti32.txt": 258 bytes on disk. Text fields are held at
// their full width (blank-filled, as stored); numbers as on disk.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

inline constexpr std::size_t articleRecordSize = 258;

struct ArticleRecord {
    std::string articleNumber;  // 13
    std::string package1;       // 14
    std::string package2;       // 14
    std::string value1;         // 14
    std::string value2;         // 14
    std::string description1;   // 30
    std::string description2;   // 30
    std::string tag;            // 4, "ST29" in every valid record
    float assemblyPrice = 0;
    std::string supplier1;      // 15
    std::string orderNumber1;   // 15
    float price1 = 0;
    std::string supplier2;      // 15
    std::string orderNumber2;   // 15
    float price2 = 0;
    std::string supplier3;      // 15
    std::string orderNumber3;   // 15
    float price3 = 0;
    float quantity = 0;
    std::string location;       // 5
    std::int16_t rZahl = 0;
    std::string changeDate;     // 8, dd.mm.yy
};

// A record's fields as its stored bytes hold them, the texts viewed in place
// at their full width: for readers of many records, which would otherwise
// copy every text of every record only to look at it once.
struct ArticleView {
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
    std::int16_t rZahl = 0;
    std::string_view changeDate;
};
