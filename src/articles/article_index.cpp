/*
 * Answers which article record matches a (value, package) pair. The wanted keys go into a hash
 * table and a filter first; one pass over the record image then notes for each key the first
 * record that matches, and lookups read that from the table. All keys must be entered before the
 * pass starts, since a record passed over is not looked at again. Keys outside the table are
 * searched for in the image, and a separate scan through the file applies the same matching rule.
 */
#include "articles/article_index.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <utility>

namespace {

// Byte offsets from the start of a record. The four fields lie side by side, 14 bytes each: 13 to
// 26, 27 to 40, 41 to 54 and 55 to 68.
constexpr std::size_t package1Offset = 13, package2Offset = 27, value1Offset = 41, value2Offset = 55;
constexpr std::size_t keyFieldWidth = 14;
constexpr std::size_t valueFilterBits = 1 << 16;  // filterBit gives 16 bits

std::string_view withoutTrailingBlanks(std::string_view text) {
    std::size_t length = text.size();
    while (length > 0 && text[length - 1] == ' ') --length;
    return text.substr(0, length);
}

std::string_view keyField(const char* record, std::size_t offset) {
    return withoutTrailingBlanks(std::string_view(record + offset, keyFieldWidth));
}

std::uint64_t hashText(std::string_view text) {
    std::uint64_t hash = 14695981039346656037ull;
    for (char c : text) hash = (hash ^ static_cast<unsigned char>(c)) * 1099511628211ull;
    return hash;
}

// Takes the value's hash ready made, so that takeRecord hashes a value once for both packages.
// Without the multiplication, every key whose value equals its package would hash to 0. The shift
// brings high bits down to where findSlot's mask picks the slot.
std::uint64_t keyHash(std::uint64_t valueHash, std::string_view package) {
    const std::uint64_t mixed = valueHash ^ (hashText(package) * 0x9E3779B97F4A7C15ull);
    return mixed ^ (mixed >> 29);
}

// The filter looks at the first eight bytes of a value field as stored,
// blanks included, so most records are passed over without trimming or
// hashing: a field whose text is v begins with v (or its first eight bytes)
// filled with blanks to eight.
std::size_t filterBit(const char* eightBytes) {
    std::uint64_t word;
    // Copied rather than read through a cast pointer, as a field need not be aligned for a 64-bit
    // read.
    std::memcpy(&word, eightBytes, 8);
    return static_cast<std::size_t>((word * 0x9E3779B97F4A7C15ull) >> 48);
}

// Must pad exactly as a stored field does: "10k" becomes "10k" and five blanks. Longer values that
// share their first eight bytes share a bit.
std::size_t filterBit(std::string_view value) {
    char start[8];
    std::memset(start, ' ', 8);
    value.copy(start, 8);
    return filterBit(start);
}

// A clear bit proves that no wanted value is in the field; a set bit may be a coincidence, so the
// table still decides. Bit 130 is bit 2 of word 2.
bool inFilter(const ArticleIndex& index, const char* field) {
    const std::size_t bit = filterBit(field);
    return (index.valueFilter[bit / 64] >> (bit % 64)) & 1;
}

// The position in index.slots that holds the key, or the empty one where it belongs.
std::size_t findSlot(const ArticleIndex& index, std::uint64_t hash, std::string_view value,
                     std::string_view package) {
    // Works as a remainder only because the number of slots is a power of two.
    const std::size_t mask = index.slots.size() - 1;
    // Ends because preparedIndex makes more than twice as many slots as keys, so an empty one is
    // always reached.
    for (std::size_t slot = hash & mask;; slot = (slot + 1) & mask) {
        const std::uint32_t entry = index.slots[slot];
        if (entry == 0) return slot;
        const ArticleIndex::Wanted& wanted = index.wanted[entry - 1];
        if (wanted.hash == hash && wanted.key.value == value && wanted.key.package == package) return slot;
    }
}

ArticleIndex::Wanted* wantedFor(ArticleIndex& index, std::uint64_t hash, std::string_view value,
                                std::string_view package) {
    const std::uint32_t entry = index.slots[findSlot(index, hash, value, package)];
    return entry == 0 ? nullptr : &index.wanted[entry - 1];
}

void addWanted(ArticleIndex& index, const ArticleKey& key) {
    if (key.value.empty()) return;  // an empty value is never looked up
    const std::uint64_t valueHash = hashText(key.value);
    const std::uint64_t hash = keyHash(valueHash, key.package);
    const std::size_t slot = findSlot(index, hash, key.value, key.package);
    if (index.slots[slot] != 0) return;
    index.wanted.push_back({key, hash, 0});
    // The size after the push is the position plus 1, which keeps 0 free to mean empty.
    index.slots[slot] = static_cast<std::uint32_t>(index.wanted.size());
    const std::size_t bit = filterBit(key.value);
    index.valueFilter[bit / 64] |= std::uint64_t{1} << (bit % 64);
}

// Gives every wanted key not yet found the record r when r matches it. Returns
// how many keys r was the first match for.
std::size_t takeRecord(ArticleIndex& index, int r, const char* record) {
    std::size_t firsts = 0;
    for (std::size_t valueOffset : {value1Offset, value2Offset}) {
        if (!inFilter(index, record + valueOffset)) continue;
        const std::string_view value = keyField(record, valueOffset);
        // A blank field can pass the filter when a wanted value begins with eight blanks.
        if (value.empty()) continue;
        const std::uint64_t valueHash = hashText(value);
        for (std::size_t offset : {package1Offset, package2Offset}) {
            const std::string_view package = keyField(record, offset);
            ArticleIndex::Wanted* wanted = wantedFor(index, keyHash(valueHash, package), value, package);
            // Records come in ascending order, so a number already set is the earliest and stays.
            // The test also keeps a key from being counted twice when both value or both package
            // fields hold the same text.
            if (wanted != nullptr && wanted->record == 0) {
                wanted->record = r;
                ++firsts;
            }
        }
    }
    return firsts;
}

// Only the fields are trimmed: a text that itself ends in a blank matches nothing.
bool fieldsMatch(std::string_view field1, std::string_view field2, std::string_view text) {
    return withoutTrailingBlanks(field1) == text || withoutTrailingBlanks(field2) == text;
}

// Either value field goes with either package field, the same four pairings that takeRecord tries.
bool recordMatches(const char* record, std::string_view value, std::string_view package) {
    return fieldsMatch(keyField(record, value1Offset), keyField(record, value2Offset), value) &&
           fieldsMatch(keyField(record, package1Offset), keyField(record, package2Offset), package);
}

bool recordMatches(const ArticleRecord& record, std::string_view value, std::string_view package) {
    return fieldsMatch(record.value1, record.value2, value) && fieldsMatch(record.package1, record.package2, package);
}

ArticleMatch matchOf(bool found, const ArticleRecord& buffer) {
    ArticleMatch match;
    match.found = found ? 1 : 0;
    if (found) match.matchedArticleNumber = std::string(withoutTrailingBlanks(buffer.articleNumber));
    match.record = buffer;
    return match;
}

}  // namespace

namespace {

// Reads only the keys, never the image's bytes, so loadArticleIndex can call it before the records
// are read.
ArticleIndex preparedIndex(ArticleImage image, const std::vector<ArticleKey>& wanted) {
    ArticleIndex index{std::move(image), {}, {}, {}};
    index.wanted.reserve(wanted.size());
    // 100 keys ask for 216 slots and get 256; no keys still get 16. The new slots are zero, thus
    // empty.
    index.slots.resize(std::bit_ceil(wanted.size() * 2 + 16));
    index.valueFilter.resize(valueFilterBits / 64);
    for (const ArticleKey& key : wanted) addWanted(index, key);
    return index;
}

// Takes records first ... last of the image; returns how many keys are still without a match.
std::size_t takeRecords(ArticleIndex& index, int first, int last, std::size_t unfound) {
    const char* record = index.image.bytes.data() + static_cast<std::size_t>(first - 1) * articleRecordSize;
    // Each key is subtracted once at most, so unfound cannot drop below 0, and the pass stops
    // early once it gets there.
    for (int r = first; r <= last && unfound > 0; ++r, record += articleRecordSize)
        unfound -= takeRecord(index, r, record);
    return unfound;
}

}  // namespace

ArticleIndex buildArticleIndex(ArticleImage image, const std::vector<ArticleKey>& wanted) {
    ArticleIndex index = preparedIndex(std::move(image), wanted);
    takeRecords(index, 1, index.image.count, index.wanted.size());
    return index;
}

ArticleIndex loadArticleIndex(const std::filesystem::path& workDir, const std::vector<ArticleKey>& wanted) {
    // The file comes in in pieces of about a megabyte, each taken while it is
    // still in the cache.
    constexpr int recordsPerPiece = 4096;
    ArticleFile file = openArticleFile(workDir);
    ArticleImage image;
    image.count = articleCount(file);
    image.bytes.resize(static_cast<std::size_t>(image.count) * articleRecordSize);
    ArticleIndex index = preparedIndex(std::move(image), wanted);
    // Counts the keys kept, not those passed in: duplicates and empty values would never be found
    // and would keep the pass from ending early.
    std::size_t unfound = index.wanted.size();
    // Reading goes on after the last key is found, because lookups of other keys scan the whole
    // image. 10000 records come as 1 to 4096, 4097 to 8192 and 8193 to 10000.
    for (int first = 1; first <= index.image.count; first += recordsPerPiece) {
        const int last = std::min(index.image.count, first + recordsPerPiece - 1);
        readArticleRange(file, first, last, index.image.bytes.data() + static_cast<std::size_t>(first - 1) * articleRecordSize);
        unfound = takeRecords(index, first, last, unfound);
    }
    closeArticleFile(file);
    return index;
}

int findArticleRecord(const ArticleIndex& index, std::string_view value, std::string_view package) {
    if (value.empty()) return 0;
    const std::uint32_t entry = index.slots[findSlot(index, keyHash(hashText(value), package), value, package)];
    // A 0 here is final: the pass has already shown that no record matches, so no scan follows.
    if (entry != 0) return index.wanted[entry - 1].record;
    const char* record = index.image.bytes.data();
    for (int r = 1; r <= index.image.count; ++r, record += articleRecordSize)
        if (recordMatches(record, value, package)) return r;
    return 0;
}

int recordAfterScan(const ArticleIndex& index, std::string_view value, std::string_view package) {
    if (value.empty()) return 0;
    const int match = findArticleRecord(index, value, package);
    return match != 0 ? match : index.image.count;
}

ArticleMatch findArticle(const ArticleIndex& index, std::string_view value, std::string_view package,
                         ArticleRecord& buffer) {
    if (value.empty()) return matchOf(false, buffer);
    const int match = findArticleRecord(index, value, package);
    const int last = match != 0 ? match : index.image.count;
    // With no match the last record is copied, as a full scan would leave it; with no records
    // buffer stays untouched.
    if (last != 0) buffer = imageArticle(index.image, last);
    return matchOf(match != 0, buffer);
}

ArticleMatch scanForArticle(ArticleFile& file, std::string_view value, std::string_view package,
                            ArticleRecord& buffer) {
    if (value.empty()) return matchOf(false, buffer);
    for (int r = 1; r <= articleCount(file); ++r) {
        readArticle(file, r, buffer);
        if (recordMatches(buffer, value, package)) return matchOf(true, buffer);
    }
    return matchOf(false, buffer);
}
