#include "articles/number_order.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <string>
#include <utility>

namespace {

constexpr std::size_t keyBytes = 16;

// The line's bytes from the number on: the number with each quote doubled,
// the closing quote, the comma.
std::string lineKey(std::string_view number) {
    std::string key;
    for (const char c : number) {
        key += c;
        if (c == '"') key += '"';
    }
    key += "\",";
    return key;
}

using Entry = NumberKeys::Entry;

bool sameKey(const Entry& a, const Entry& b, const std::vector<std::uint32_t>& tails) {
    return a.high == b.high && a.low == b.low && tails[a.record] == tails[b.record];
}

}  // namespace

void addNumberKey(NumberKeys& keys, std::string_view articleNumber) {
    std::array<unsigned char, keyBytes> bytes{};
    if (articleNumber.size() + 2 <= keyBytes && articleNumber.find('"') == std::string_view::npos) {
        // A number without quotes that leaves room for the closing quote and
        // the comma is its key as it stands.
        std::memcpy(bytes.data(), articleNumber.data(), articleNumber.size());
        bytes[articleNumber.size()] = '"';
        bytes[articleNumber.size() + 1] = ',';
    } else {
        std::size_t size = 0;
        const auto put = [&](char c) {
            if (size < keyBytes) bytes[size] = static_cast<unsigned char>(c);
            ++size;
        };
        for (const char c : articleNumber) {
            put(c);
            if (c == '"') put('"');
        }
        put('"');
        put(',');
        if (size > keyBytes) keys.overlong = true;
    }
    Entry entry;
    for (std::size_t i = 0; i < 8; ++i) entry.high = entry.high << 8 | bytes[i];
    for (std::size_t i = 8; i < 12; ++i) entry.low = entry.low << 8 | bytes[i];
    std::uint32_t tail = 0;
    for (std::size_t i = 12; i < 16; ++i) tail = tail << 8 | bytes[i];
    entry.record = static_cast<std::uint32_t>(keys.entries.size());
    keys.entries.push_back(entry);
    keys.tails.push_back(tail);
}

NumberOrder orderByNumber(NumberKeys&& taken) {
    NumberKeys keys = std::move(taken);  // freed here, before the lines are put together
    std::vector<Entry>& entries = keys.entries;
    const std::vector<std::uint32_t>& tails = keys.tails;
    const std::size_t count = entries.size();
    // One count of every byte at every place, then a stable pass per place
    // from the last to the first; a place where every key has the same byte
    // changes nothing and is left out.
    std::vector<std::array<std::uint32_t, 256>> counts(keyBytes);
    for (auto& place : counts) place.fill(0);
    // Counted from the words as they stand, each byte shifted out of its own.
    for (const Entry& entry : entries) {
        const std::uint32_t tail = tails[entry.record];
        for (std::size_t position = 0; position < 8; ++position) ++counts[position][(entry.high >> (56 - 8 * position)) & 0xFF];
        for (std::size_t position = 8; position < 12; ++position) ++counts[position][(entry.low >> (24 - 8 * (position - 8))) & 0xFF];
        for (std::size_t position = 12; position < 16; ++position) ++counts[position][(tail >> (24 - 8 * (position - 12))) & 0xFF];
    }
    std::vector<Entry> other(count);
    for (std::size_t position = keyBytes; position-- > 0;) {
        std::array<std::uint32_t, 256>& place = counts[position];
        if (count == 0 || std::find(place.begin(), place.end(), count) != place.end()) continue;
        std::uint32_t start = 0;
        for (std::uint32_t& bucket : place) start += std::exchange(bucket, start);
        // The word that holds the place's byte is chosen once for the pass.
        const auto scatter = [&](auto byteOfEntry) {
            for (const Entry& entry : entries) other[place[byteOfEntry(entry)]++] = entry;
        };
        if (position < 8)
            scatter([shift = 56 - 8 * position](const Entry& e) { return (e.high >> shift) & 0xFF; });
        else if (position < 12)
            scatter([shift = 24 - 8 * (position - 8)](const Entry& e) { return (e.low >> shift) & 0xFF; });
        else
            scatter([&, shift = 24 - 8 * (position - 12)](const Entry& e) { return (tails[e.record] >> shift) & 0xFF; });
        entries.swap(other);
    }
    other = {};
    NumberOrder order;
    order.records.resize(count);
    order.sameAsBefore.resize(count);
    for (std::size_t i = 0; i < count; ++i) {
        order.records[i] = entries[i].record;
        order.sameAsBefore[i] = i > 0 && sameKey(entries[i - 1], entries[i], tails);
    }
    return order;
}

NumberOrder orderByNumber(const std::vector<std::string>& numbers) {
    std::vector<std::string> keys;
    keys.reserve(numbers.size());
    for (const std::string& number : numbers) keys.push_back(lineKey(number));
    NumberOrder order;
    order.records.resize(numbers.size());
    for (std::uint32_t i = 0; i < order.records.size(); ++i) order.records[i] = i;
    // char_traits<char> compares as unsigned char, the byte order of the lines.
    std::stable_sort(order.records.begin(), order.records.end(),
                     [&](std::uint32_t a, std::uint32_t b) { return keys[a] < keys[b]; });
    order.sameAsBefore.resize(numbers.size());
    for (std::size_t i = 1; i < numbers.size(); ++i)
        order.sameAsBefore[i] = keys[order.records[i - 1]] == keys[order.records[i]];
    return order;
}
