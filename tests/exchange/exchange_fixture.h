/*
 * Lets a test prepare article bytes, run export or import on them and look at what came of it. The
 * bytes come from chosen records, through sampleArticle and storedRecords, or from
 * randomArticleFile, and the test writes them to StArti32.txt itself. run() then parses and
 * executes one command line at a fixed time, and articles() and stored() read the file afresh, so
 * they show what the command left on disk.
 */
#pragma once
// A working directory with an article file, and the spreadsheet commands
// run in-process on it with their output and exit code kept.

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "articles/article_file.h"
#include "exchange/exchange_command.h"
#include "platform/clock.h"
#include "support/temp_dir.h"

struct ExchangeTest : ::testing::Test {
    TempDir dir;
    std::string out;
    std::string err;

    // The command line after the program's name; the exit code.
    int run(const std::vector<std::string>& arguments) {
        const ExchangeParse parse = parseExchangeCommand(arguments);
        // A refused command line fails the test here and returns -1; out and err then still hold
        // the texts of the run before.
        if (!parse.command) {
            ADD_FAILURE() << "refused: " << parse.refusal;
            return -1;
        }
        std::ostringstream output, errors;
        const int status = runExchangeCommand(*parse.command, dir.path, fixedClock(2026, 12, 21, 9, 15, 0), output, errors);
        out = output.str();
        err = errors.str();
        return status;
    }

    std::string articles() const { return dir.read("StArti32.txt"); }

    // Records count from 1, so stored(3) starts at 2 * articleRecordSize. The file must hold at
    // least n whole records, as nothing here checks it.
    ArticleRecord stored(int n) const {
        // Kept in a local because the span only points into these bytes.
        const std::string bytes = articles();
        return decodeArticle(std::span<const char, articleRecordSize>(
            bytes.data() + static_cast<std::size_t>(n - 1) * articleRecordSize, articleRecordSize));
    }
};

inline ArticleRecord sampleArticle(std::string number, std::string value, float price, float quantity) {
    // Starting from a blank record gives the fields not set below a defined content.
    ArticleRecord record = blankArticle();
    record.articleNumber = std::move(number);
    record.package1 = "0207/10";
    record.value1 = std::move(value);
    record.description1 = "Widerstand";
    record.tag = "ST29";
    record.supplier1 = "Reichelt";
    record.orderNumber1 = "METALL";
    record.price1 = price;
    record.quantity = quantity;
    record.location = "A01";
    record.changeDate = "14.02.06";
    return record;
}

// Records follow each other without header or separator, which is what stored() counts on. An
// empty list gives an empty file.
inline std::string storedRecords(const std::vector<ArticleRecord>& records) {
    std::string bytes;
    for (const ArticleRecord& record : records) {
        const ArticleBytes stored = encodeArticle(record);
        bytes.append(stored.data(), stored.size());
    }
    return bytes;
}

// Records of random bytes where it matters: every field at its full width
// or shorter, umlauts, µ, quotes, ';', CR LF and control bytes in texts;
// zero, negative, fractional, huge and tiny numbers, infinity and NaN; now
// and then a record without "ST29".
inline std::string randomArticleFile(std::mt19937& random, int count) {
    // The blank stands twice and is drawn twice as often, so it also falls at the start and end of
    // texts. Quotes, ';' and line breaks strain the CSV form, '<' and '&' the XML of the workbook.
    static constexpr unsigned char alphabet[] = {'a', 'Z', '0', '8', ' ', ' ', '"', ';', ',', '\r', '\n', '\t', '.', '_',
                                                 0x84, 0x94, 0x81, 0x8E, 0x99, 0x9A, 0xE1, 0xE6, 0xEA, 0xF8, 0xF1,
                                                 0x01, 0x00, 0x7F, 0xFF, 0xD9, '\'', '<', '&', '>', '='};
    // Offset and width of each text field. The gaps are the tag at 129, the singles below and the
    // two-byte number at 248; together they cover 258 bytes without overlap.
    static constexpr std::size_t textOffsets[][2] = {{0, 13},   {13, 14},  {27, 14},  {41, 14},  {55, 14},  {69, 30},
                                                     {99, 30},  {137, 15}, {152, 15}, {171, 15}, {186, 15}, {205, 15},
                                                     {220, 15}, {243, 5},  {250, 8}};
    static constexpr std::size_t singleOffsets[] = {133, 167, 201, 235, 239};
    // Among them the largest finite single, the smallest normal and the smallest denormal;
    // 16777217 has no single of its own and becomes 16777216.
    static constexpr float numbers[] = {0.0f, -0.0f, 1.0f, -3.0f, 0.082f, 1234.5f, -0.5f, 1e30f, 1e-30f, 3.4028235e38f,
                                        1.17549435e-38f, 1.4e-45f, 16777217.0f, 0.1f, -1e7f};
    std::string file;
    for (int n = 0; n < count; ++n) {
        ArticleBytes record;
        record.fill(' ');
        for (const auto& [offset, width] : textOffsets) {
            // One text in three fills its field; the others take 0 to width characters, and the
            // blanks from fill() remain behind them.
            const std::size_t length = random() % 3 == 0 ? width : random() % (width + 1);
            for (std::size_t i = 0; i < length; ++i) record[offset + i] = static_cast<char>(alphabet[random() % sizeof alphabet]);
        }
        std::memcpy(record.data() + 129, random() % 8 == 0 ? "XY 9" : "ST29", 4);
        for (const std::size_t offset : singleOffsets) {
            float value = 0;
            switch (random() % 4) {
                case 0: value = numbers[random() % std::size(numbers)]; break;
                case 1: value = std::bit_cast<float>(static_cast<std::uint32_t>(random())); break;  // NaN payloads too
                case 2: value = static_cast<float>(random() % 2 ? INFINITY : -INFINITY); break;
                // Hundredths from -100 to 100: a draw of 12345 gives 23.45. The cast to int comes
                // before the subtraction, which would wrap around in unsigned arithmetic.
                default: value = static_cast<float>(static_cast<int>(random() % 20001) - 10000) / 100.0f; break;
            }
            // Copied as bytes, since offsets such as 133 are not aligned for a float.
            std::memcpy(record.data() + offset, &value, 4);
        }
        const auto rZahl = static_cast<std::uint16_t>(random());
        std::memcpy(record.data() + 248, &rZahl, 2);
        file.append(record.data(), record.size());
    }
    return file;
}
