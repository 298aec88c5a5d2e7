#include "articles/stock_value.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <span>
#include <vector>

#include "articles/article_file.h"
#include "console/text_writer.h"

namespace {

constexpr int valueRow = 12;
constexpr int counterColumn = 60;
constexpr int totalColumn = 35;
constexpr int articleWordColumn = 65;
// Only two numbers of a record count; the records are read about a
// megabyte at a time and those two are taken from the stored bytes, so a
// large file costs little more than reading it.
constexpr std::size_t price1Offset = 167;
constexpr std::size_t quantityOffset = 239;
constexpr int recordsPerPiece = 4096;

float storedSingle(const char* record, std::size_t offset) {
    std::uint32_t bits = 0;
    for (int i = 3; i >= 0; --i) bits = bits << 8 | static_cast<unsigned char>(record[offset + static_cast<std::size_t>(i)]);
    return std::bit_cast<float>(bits);
}

void showCounter(TextConsole& console, int recordNumber) {
    console.moveTo(valueRow, counterColumn);
    console.setColour(12, 0);
    printNumber(console, static_cast<float>(recordNumber));
    endLine(console);
    console.setColour(7, 0);
}

void showTotal(TextConsole& console, float total) {
    console.moveTo(valueRow, totalColumn);
    console.setColour(12, 0);
    printMasked(console, total, "#######.##");
    console.setColour(7, 0);
    printText(console, " Euro   bei");
    endLine(console);
    console.moveTo(valueRow, articleWordColumn);
    printText(console, "'Artikel'");
    endLine(console);
}

}  // namespace

void showStockValue(Program& program) {
    TextConsole& console = program.console;
    ArticleFile file = openArticleFile(program.workDir);
    const int count = articleCount(file);
    float total = 0;
    std::vector<char> piece(static_cast<std::size_t>(std::min(count, recordsPerPiece)) * articleRecordSize);
    for (int first = 1; first <= count; first += recordsPerPiece) {
        const int last = std::min(count, first + recordsPerPiece - 1);
        readArticleRange(file, first, last, piece.data());
        const char* record = piece.data();
        for (int r = first; r <= last; ++r, record += articleRecordSize) {
            showCounter(console, r);
            console.presentProgress();
            const float product = storedSingle(record, quantityOffset) * storedSingle(record, price1Offset);
            total += product;
        }
        if (last == count)
            program.recordBuffer = decodeArticle(std::span<const char, articleRecordSize>(record - articleRecordSize, articleRecordSize));
    }
    closeArticleFile(file);
    showTotal(console, total);
}
