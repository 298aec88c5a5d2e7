#include "bom/group_lookup.h"

#include <unistd.h>

#include <algorithm>
#include <array>
#include <bitset>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string_view>
#include <unordered_map>

#include "platform/dos_names.h"

namespace {

constexpr std::size_t fieldWidth = 14;
constexpr std::size_t package1Offset = 13, package2Offset = 27, value1Offset = 41, value2Offset = 55;
constexpr std::size_t recordsPerRead = 4096;  // about 1 MiB of the file at a time

std::string_view withoutTrailingBlanks(const char* field) {
    std::size_t length = fieldWidth;
    while (length > 0 && field[length - 1] == ' ') --length;
    return {field, length};
}

// Most value fields of an article file belong to no group of the run. A bit
// per hash of a field's first three bytes (blank-filled as stored) rules them
// out before the field is trimmed and compared.
class ValueFilter {
public:
    void add(std::string_view value) {
        std::array<char, 3> start{' ', ' ', ' '};
        std::copy_n(value.begin(), std::min<std::size_t>(3, value.size()), start.begin());
        bits_.set(slot(start.data()));
    }
    bool mayHold(const char* field) const { return bits_.test(slot(field)); }

private:
    static std::size_t slot(const char* bytes) {
        std::uint32_t start = 0;
        std::memcpy(&start, bytes, 3);
        return ((start & 0xFFFFFFu) * 2654435761u) >> 16;
    }
    std::bitset<65536> bits_;
};

struct KeyTable {
    ValueFilter filter;
    std::unordered_map<std::string_view, std::vector<std::size_t>> keysByValue;
};

KeyTable makeKeyTable(const std::vector<GroupKey>& keys) {
    KeyTable table;
    for (std::size_t k = 0; k < keys.size(); ++k) {
        const std::string& value = keys[k].value;
        // A value longer than the field, or empty, matches no record.
        if (value.empty() || value.size() > fieldWidth) continue;
        table.filter.add(value);
        table.keysByValue[value].push_back(k);
    }
    return table;
}

struct Scan {
    const std::vector<GroupKey>& keys;
    const KeyTable& table;
    GroupArticles& found;
    std::size_t unmatched;

    // A record's value field against the groups of that value.
    void check(const char* record, const char* valueField, int number) {
        if (!table.filter.mayHold(valueField)) return;
        const auto candidates = table.keysByValue.find(withoutTrailingBlanks(valueField));
        if (candidates == table.keysByValue.end()) return;
        const std::string_view package1 = withoutTrailingBlanks(record + package1Offset);
        const std::string_view package2 = withoutTrailingBlanks(record + package2Offset);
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

void readRecords(const ArticleFile& file, char* out, std::size_t records, off_t offset) {
    std::size_t done = 0;
    const std::size_t size = records * articleRecordSize;
    while (done < size) {
        const ssize_t got = ::pread(file.fd, out + done, size - done, offset + static_cast<off_t>(done));
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) throw fileFailure(file.path, errno);
        if (got == 0) throw fileFailure(file.path, EIO);  // the file shrank under the run
        done += static_cast<std::size_t>(got);
    }
}

}  // namespace

GroupArticles findGroupArticles(const std::filesystem::path& workDir, const std::vector<GroupKey>& keys) {
    ArticleFile file = openArticleFile(workDir);
    GroupArticles found;
    found.recordCount = articleCount(file);
    found.matchRecord.assign(keys.size(), 0);
    found.matches.resize(keys.size());
    const KeyTable table = makeKeyTable(keys);
    // Reading stops once every group has its record; while one has none, the
    // file is read to its end, where that group's scan ends too.
    const auto lookedUp = std::count_if(keys.begin(), keys.end(), [](const GroupKey& key) { return !key.value.empty(); });
    Scan scan{keys, table, found, static_cast<std::size_t>(lookedUp)};

    const auto window = std::make_unique<char[]>(recordsPerRead * articleRecordSize);
    for (int first = 1; first <= found.recordCount && scan.unmatched > 0;) {
        const std::size_t records = std::min<std::size_t>(recordsPerRead, found.recordCount - first + 1);
        readRecords(file, window.get(), records, static_cast<off_t>(first - 1) * articleRecordSize);
        for (std::size_t i = 0; i < records; ++i) {
            const char* record = window.get() + i * articleRecordSize;
            const int number = first + static_cast<int>(i);
            scan.check(record, record + value1Offset, number);
            scan.check(record, record + value2Offset, number);
        }
        first += static_cast<int>(records);
        if (first > found.recordCount)
            std::memcpy(found.lastRecord.data(), window.get() + (records - 1) * articleRecordSize, articleRecordSize);
    }
    closeArticleFile(file);
    return found;
}
