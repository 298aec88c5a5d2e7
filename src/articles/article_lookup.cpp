#include "articles/article_lookup.h"

#include <algorithm>
#include <array>
#include <bitset>
#include <cstdint>
#include <cstring>
#include <memory>
#include <unordered_map>

#include "platform/read_buffer.h"

namespace {

constexpr std::size_t keyFieldWidth = 14;
constexpr std::size_t package1Offset = 13, package2Offset = 27, value1Offset = 41, value2Offset = 55;
// About 128 KiB of the file at a time: a piece that stays in the cache
// while it is scanned, and few pages to fault in for a small file.
constexpr int recordsPerPiece = 512;

std::string_view withoutTrailingBlanks(std::string_view text) {
    std::size_t length = text.size();
    while (length > 0 && text[length - 1] == ' ') --length;
    return text.substr(0, length);
}

std::string_view storedField(const char* record, std::size_t offset) {
    return withoutTrailingBlanks(std::string_view(record + offset, keyFieldWidth));
}

// Most value fields of an article file belong to no key of the run. A bit
// per hash of a field's first eight bytes (blank-filled as stored, so a
// shorter value is followed by blanks there too) rules them out before the
// field is trimmed and compared. The eight bytes are read as one word: a
// word pieced together from a three-byte copy could not be read back until
// the copy had been stored, and that wait per field cost more than reading
// the file.
class ValueFilter {
public:
    void add(std::string_view value) {
        std::array<char, 8> start;
        start.fill(' ');
        value.copy(start.data(), start.size());
        bits_.set(slot(start.data()));
    }
    bool mayHold(const char* field) const { return bits_[slot(field)]; }  // a slot is always in range

private:
    static std::size_t slot(const char* eightBytes) {
        std::uint64_t start;
        std::memcpy(&start, eightBytes, sizeof start);
        return static_cast<std::size_t>((start * 0x9E3779B97F4A7C15ull) >> 48);
    }
    std::bitset<65536> bits_;
};

struct KeyTable {
    ValueFilter filter;
    std::unordered_map<std::string_view, std::vector<std::size_t>> keysByValue;
};

KeyTable makeKeyTable(const std::vector<ArticleKey>& keys) {
    KeyTable table;
    for (std::size_t k = 0; k < keys.size(); ++k) {
        const std::string& value = keys[k].value;
        // A value longer than the field, or empty, matches no record.
        if (value.empty() || value.size() > keyFieldWidth) continue;
        table.filter.add(value);
        table.keysByValue[value].push_back(k);
    }
    return table;
}

struct Pass {
    const std::vector<ArticleKey>& keys;
    const KeyTable& table;
    FirstMatches& found;
    std::size_t unmatched;

    // A value field that the filter let through, against the keys of that value.
    void check(const char* record, std::size_t valueOffset, int number) {
        const auto candidates = table.keysByValue.find(storedField(record, valueOffset));
        if (candidates == table.keysByValue.end()) return;
        const std::string_view package1 = storedField(record, package1Offset);
        const std::string_view package2 = storedField(record, package2Offset);
        for (const std::size_t k : candidates->second) {
            if (found.matchRecord[k] != 0) continue;
            const std::string& package = keys[k].package;
            if (package != package1 && package != package2) continue;
            found.matchRecord[k] = number;
            std::memcpy(found.matches[k].data(), record, articleRecordSize);
            --unmatched;
        }
    }
};

}  // namespace

FirstMatches findFirstMatches(const std::filesystem::path& workDir, const std::vector<ArticleKey>& keys) {
    ArticleFile file = openArticleFile(workDir);
    const FileLock lock = lockArticleFile(file, LockMode::Shared);
    return findFirstMatches(file, keys);
}

FirstMatches findFirstMatches(ArticleFile& file, const std::vector<ArticleKey>& keys) {
    FirstMatches found;
    found.recordCount = articleCount(file);
    found.matchRecord.assign(keys.size(), 0);
    found.matches.resize(keys.size());
    const KeyTable table = makeKeyTable(keys);
    // Reading stops once every key has its record; while one has none, the
    // file is read to its end, where that key's scan ends too.
    const auto lookedUp = std::count_if(keys.begin(), keys.end(), [](const ArticleKey& key) { return !key.value.empty(); });
    Pass pass{keys, table, found, static_cast<std::size_t>(lookedUp)};

    const auto pieceRecords = static_cast<std::size_t>(std::clamp(found.recordCount, 1, recordsPerPiece));
    const auto piece = makeReadBuffer(pieceRecords * articleRecordSize);
    for (int first = 1; first <= found.recordCount && pass.unmatched > 0; first += recordsPerPiece) {
        const int last = std::min(found.recordCount, first + recordsPerPiece - 1);
        readArticleRange(file, first, last, piece.get());
        for (int number = first; number <= last; ++number) {
            const char* record = piece.get() + static_cast<std::size_t>(number - first) * articleRecordSize;
            if (table.filter.mayHold(record + value1Offset)) pass.check(record, value1Offset, number);
            if (table.filter.mayHold(record + value2Offset)) pass.check(record, value2Offset, number);
        }
        if (last == found.recordCount)
            std::memcpy(found.lastRecord.data(), piece.get() + static_cast<std::size_t>(last - first) * articleRecordSize,
                        articleRecordSize);
    }
    return found;
}
