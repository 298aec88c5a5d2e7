#pragma once
// The order of the print files' sort lines, found from their article numbers
// alone. A line begins with a quote, the article number (a quote in it
// doubled), a closing quote and a comma; no such beginning is the start of
// another one, so two lines with different numbers compare as these
// beginnings do, and a radix sort over them, a fixed number of passes over
// small entries, gives the order a sort of the whole lines gives. Lines with
// the same number are left in record order and marked, so that the caller
// can put each such run in the order of its whole lines.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct NumberKeys {
    struct Entry {
        std::uint64_t high = 0;  // key bytes 0-7, the first the most significant
        std::uint32_t low = 0;   // key bytes 8-11
        std::uint32_t record = 0;
    };
    std::vector<Entry> entries;       // one per record, in record order
    std::vector<std::uint32_t> tails; // key bytes 12-15 of each record
    bool overlong = false;            // a key too long for 16 bytes (quotes in a number)
};

// The key of the next record from its article number (blanks at both ends
// removed, as the line holds it).
void addNumberKey(NumberKeys& keys, std::string_view articleNumber);

struct NumberOrder {
    std::vector<std::uint32_t> records;  // the record (from 0) at each place
    std::vector<bool> sameAsBefore;      // the place's number equals the one before it
};

// The order of the keys. Keys that did not fit (overlong) are taken whole
// from numbers, the article numbers of every record.
NumberOrder orderByNumber(NumberKeys&& keys);
NumberOrder orderByNumber(const std::vector<std::string>& numbers);
