#include "articles/stock_value.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "articles/article_file.h"
#include "console/format.h"
#include "console/text_writer.h"
#include "platform/read_buffer.h"

namespace {

constexpr int valueRow = 12;
constexpr int counterColumn = 60;
constexpr int totalColumn = 35;
constexpr int firstArticleWordColumn = 65;
// Only two numbers of a record count; the records are read about a
// megabyte at a time and those two are taken from the stored bytes, so a
// large file costs little more than reading it.
constexpr std::size_t price1Offset = 167;
constexpr std::size_t quantityOffset = 239;
constexpr int recordsPerPiece = 4096;
// Reading the clock for every record would cost as much as reading the file.
constexpr int recordsPerProgressCheck = 256;

// A little-endian IEEE single as stored, read as one word.
float storedSingle(const char* record, std::size_t offset) {
    std::uint32_t bits;
    std::memcpy(&bits, record + offset, sizeof bits);
    if constexpr (std::endian::native == std::endian::big) bits = __builtin_bswap32(bits);
    return std::bit_cast<float>(bits);
}

ArticleRecord decoded(const char* record) {
    return decodeArticle(std::span<const char, articleRecordSize>(record, articleRecordSize));
}

// The record number in its print form (a blank, the digits, a blank) from
// column 60, as it stands after each record; the caller sets light red
// around the whole count. Counting up
// changes the digits from the right, so only the cells that change are
// written; from 10^7 on, where the print form has an exponent, it is
// printed whole.
struct RecordCounter {
    int number = 0;
    std::string digits;  // of number, while it is below 10^7
};

constexpr int wholeDigitsUpTo = 9'999'999;

void printWhole(TextConsole& console, int number) {
    console.moveTo(valueRow, counterColumn);
    printNumber(console, static_cast<float>(number));
    endLine(console);
}

void countRecord(TextConsole& console, RecordCounter& counter) {
    ++counter.number;
    if (counter.number > wholeDigitsUpTo) {
        printWhole(console, counter.number);
    } else {
        std::size_t changed = counter.digits.size();
        while (changed > 0 && counter.digits[changed - 1] == '9') counter.digits[--changed] = '0';
        if (changed == 0) {
            counter.digits.insert(counter.digits.begin(), '1');
            printWhole(console, counter.number);
        } else {
            ++counter.digits[changed - 1];
            console.moveTo(valueRow, counterColumn + static_cast<int>(changed));
            console.write(std::string_view(counter.digits).substr(changed - 1));
        }
    }
}

// "'Artikel'" stands at column 65, which the blank after a count of up to
// four digits leaves free; a longer count pushes it to the right.
int articleWordColumn(int count) {
    const int plainLength = static_cast<int>(formatNumber(static_cast<float>(count)).size());
    return std::max(firstArticleWordColumn, counterColumn + plainLength);
}

void showTotal(TextConsole& console, float total, int count) {
    console.moveTo(valueRow, totalColumn);
    console.setColour(12, 0);
    printMasked(console, total, "#######.##");
    console.setColour(7, 0);
    printText(console, " Euro   bei");
    endLine(console);
    console.moveTo(valueRow, articleWordColumn(count));
    printText(console, "'Artikel'");
    endLine(console);
}

}  // namespace

void showStockValue(Program& program) {
    TextConsole& console = program.console;
    ArticleFile file = openArticleFile(program.workDir);
    const FileLock lock = lockArticleFile(file, LockMode::Shared);
    const int count = articleCount(file);
    float total = 0;
    RecordCounter counter;
    // Not zeroed: every byte is read into before it is looked at.
    const std::size_t pieceRecords = static_cast<std::size_t>(std::min(count, recordsPerPiece));
    const auto piece = makeReadBuffer(pieceRecords * articleRecordSize);
    console.setColour(12, 0);
    for (int first = 1; first <= count; first += recordsPerPiece) {
        const int last = std::min(count, first + recordsPerPiece - 1);
        readArticleRange(file, first, last, piece.get());
        const char* record = piece.get();
        for (int r = first; r <= last; ++r, record += articleRecordSize) {
            countRecord(console, counter);
            if (r % recordsPerProgressCheck == 1) console.presentProgress();
            const float product = storedSingle(record, quantityOffset) * storedSingle(record, price1Offset);
            total += product;
        }
        // The buffer ends up holding the last record, as after reading them one by one.
        if (last == count) program.recordBuffer = decoded(record - articleRecordSize);
    }
    console.setColour(7, 0);
    closeArticleFile(file);
    showTotal(console, total, count);
}
