// The comma-separated field reader and writer, and the line-by-line
// conversion of the finished lists, over random bytes. The first byte picks
// what is tried:
//   0  fields, numbers and lines read in a random order up to the end;
//   1  a line of random items written and read back;
//   2  the one-pass conversion of a list against reading it line by line.

#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include "console/field_line.h"
#include "console/field_reader.h"
#include "console/format.h"
#include "fuzz_support.h"
#include "platform/failures.h"
#include "platform/windows_codepage.h"

namespace {

void readInAnyOrder(FuzzedDataProvider& input) {
    const std::vector<std::uint8_t> order = input.ConsumeBytes<std::uint8_t>(input.ConsumeIntegralInRange(1, 16));
    const std::string text = input.ConsumeRemainingBytesAsString();
    FieldReader reader = FieldReader::fromText(text);
    std::size_t reads = 0;
    while (!atEnd(reader)) {
        // Every read takes at least one character, so the reads end.
        FUZZ_REQUIRE(++reads <= text.size() + 1);
        switch (order[reads % order.size()] % 3) {
            case 0: {
                const std::string field = readTextField(reader);
                FUZZ_REQUIRE(field.find('\0') == std::string::npos);
                break;
            }
            case 1: FUZZ_REQUIRE(std::isfinite(readNumberField(reader))); break;
            default: FUZZ_REQUIRE(readLine(reader).find('\r') == std::string::npos); break;
        }
    }
    bool failed = false;
    try {
        readTextField(reader);
    } catch (const FileFailure& failure) {
        failed = std::string(failure.what()) == "Eingabe nach Dateiende";
    }
    FUZZ_REQUIRE(failed);
}

// A file's text holds no code 0, so no item holds it. A Ctrl-Z ends the text
// only outside quotes, and every text item is written in quotes.
std::string writableText(std::string text) {
    std::erase(text, '\0');
    return text;
}

void writeAndReadBack(FuzzedDataProvider& input) {
    using Item = std::variant<std::string, float>;
    std::vector<Item> items;
    const int count = input.ConsumeIntegralInRange(1, 13);
    for (int i = 0; i < count; ++i) {
        if (input.ConsumeBool())
            items.emplace_back(writableText(input.ConsumeRandomLengthString(300)));
        else
            items.emplace_back(input.ConsumeFloatingPoint<float>());
    }
    // Each item as the writer writes it, joined by single commas, the lines
    // ended at random between items as the settings file may be written.
    std::string lines;
    for (std::size_t i = 0; i < items.size(); ++i) {
        const Item& item = items[i];
        const auto* text = std::get_if<std::string>(&item);
        std::string written = text ? formatFieldLine({*text}) : formatFieldLine({std::get<float>(item)});
        written.resize(written.size() - 2);  // its CR LF
        if (i > 0) lines += input.ConsumeBool() ? "\r\n" : ",";
        lines += written;
    }
    lines += "\r\n";
    FieldReader reader = FieldReader::fromText(lines);
    for (const Item& item : items) {
        if (const auto* text = std::get_if<std::string>(&item)) {
            FUZZ_REQUIRE(readTextField(reader) == *text);
            continue;
        }
        const float written = std::get<float>(item);
        const float read = readNumberField(reader);
        if (!std::isfinite(written)) continue;  // written as a word, read as 0
        // Seven significant digits come back.
        FUZZ_REQUIRE(std::fabs(read - written) <= std::max(std::fabs(written) * 1e-6f, 1e-38f));
    }
    FUZZ_REQUIRE(atEnd(reader));
}

// What finishing did before it converted in one pass: line by line through
// the reader, '@' left out, each line ended anew.
std::string convertedLineByLine(const std::string& dosText) {
    FieldReader reader = FieldReader::fromText(dosText);
    std::string converted;
    while (!atEnd(reader)) {
        std::string line = readLine(reader);
        std::erase(line, '@');
        for (char& c : line) c = oemToAnsi(c);
        converted += line + "\r\n";
    }
    return converted;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider input(data, size);
    switch (input.ConsumeIntegral<std::uint8_t>() % 3) {
        case 0: readInAnyOrder(input); break;
        case 1: writeAndReadBack(input); break;
        default: {
            // A list is converted whole, where reading it line by line ends
            // at a Ctrl-Z: taken as ESC, which both keep, it must convert the same.
            const std::string text = input.ConsumeRemainingBytesAsString();
            std::string escaped = text;
            std::replace(escaped.begin(), escaped.end(), '\x1A', '\x1B');
            std::string whole = ansiText(text);
            std::replace(whole.begin(), whole.end(), '\x1A', '\x1B');
            FUZZ_REQUIRE(whole == convertedLineByLine(escaped));
        }
    }
    return 0;
}
