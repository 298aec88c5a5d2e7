#include "articles/article_index.h"

#include <bit>
#include <stdexcept>
#include <utility>

namespace {

constexpr std::size_t package1Offset = 13, package2Offset = 27, value1Offset = 41, value2Offset = 55;
constexpr std::size_t keyFieldWidth = 14;

std::string_view withoutTrailingBlanks(std::string_view text) {
    const auto end = text.find_last_not_of(' ');
    return end == std::string_view::npos ? std::string_view{} : text.substr(0, end + 1);
}

std::string_view keyField(std::span<const char, articleRecordSize> bytes, std::size_t offset) {
    return withoutTrailingBlanks(std::string_view(bytes.data() + offset, keyFieldWidth));
}

struct Key {
    std::string_view value;
    std::string_view package;
    bool operator==(const Key&) const = default;
};

// FNV-1a over both texts, the value's length between them so that the split
// point counts.
std::uint32_t hashKey(const Key& key) {
    std::uint64_t hash = 14695981039346656037ull;
    auto mix = [&hash](unsigned char byte) { hash = (hash ^ byte) * 1099511628211ull; };
    for (char c : key.value) mix(static_cast<unsigned char>(c));
    mix(static_cast<unsigned char>(key.value.size()));
    for (char c : key.package) mix(static_cast<unsigned char>(c));
    return static_cast<std::uint32_t>(hash ^ (hash >> 32));
}

int entryRecord(std::uint32_t entry) { return static_cast<int>(entry >> 2); }

Key entryKey(const ArticleImage& image, std::uint32_t entry) {
    const auto bytes = imageRecordBytes(image, entryRecord(entry));
    return {keyField(bytes, (entry & 2) ? value2Offset : value1Offset),
            keyField(bytes, (entry & 1) ? package2Offset : package1Offset)};
}

// The slot holding key, or the empty slot where it belongs.
std::size_t findSlot(const ArticleIndex& index, const Key& key, std::uint32_t hash) {
    const std::size_t mask = index.slots.size() - 1;
    for (std::size_t slot = hash & mask;; slot = (slot + 1) & mask) {
        const ArticleIndex::Slot& candidate = index.slots[slot];
        if (candidate.entry == 0) return slot;
        if (candidate.hash == hash && entryKey(index.image, candidate.entry) == key) return slot;
    }
}

std::size_t slotCountFor(int records) {
    // Up to four keys a record, the table at most half full.
    return std::bit_ceil(static_cast<std::size_t>(records) * 8 + 16);
}

}  // namespace

ArticleIndex buildArticleIndex(ArticleImage image) {
    if (image.count >= (1 << 30)) throw std::length_error("article index: too many records");
    ArticleIndex index{std::move(image), {}};
    index.slots.resize(slotCountFor(index.image.count));
    for (int r = 1; r <= index.image.count; ++r) {
        for (std::uint32_t combination = 0; combination < 4; ++combination) {
            const std::uint32_t entry = static_cast<std::uint32_t>(r) << 2 | combination;
            const Key key = entryKey(index.image, entry);
            if (key.value.empty()) continue;  // an empty value is never looked up
            const std::uint32_t hash = hashKey(key);
            ArticleIndex::Slot& slot = index.slots[findSlot(index, key, hash)];
            if (slot.entry == 0) slot = {hash, entry};  // an earlier record keeps the key
        }
    }
    return index;
}

ArticleIndex loadArticleIndex(const std::filesystem::path& workDir) {
    ArticleFile file = openArticleFile(workDir);
    ArticleImage image = readAllArticles(file);
    closeArticleFile(file);
    return buildArticleIndex(std::move(image));
}

int findArticleRecord(const ArticleIndex& index, std::string_view value, std::string_view package) {
    if (value.empty() || index.image.count == 0) return 0;
    const Key key{value, package};
    const std::uint32_t hash = hashKey(key);
    return entryRecord(index.slots[findSlot(index, key, hash)].entry);
}

int recordAfterScan(const ArticleIndex& index, std::string_view value, std::string_view package) {
    if (value.empty()) return 0;
    const int match = findArticleRecord(index, value, package);
    return match != 0 ? match : index.image.count;
}

namespace {

ArticleMatch matchOf(bool found, ArticleRecord& buffer) {
    ArticleMatch match;
    match.found = found ? 1 : 0;
    if (found) match.matchedArticleNumber = std::string(withoutTrailingBlanks(buffer.articleNumber));
    match.record = buffer;
    return match;
}

bool recordMatches(const ArticleRecord& record, std::string_view value, std::string_view package) {
    const bool packageHits =
        withoutTrailingBlanks(record.package1) == package || withoutTrailingBlanks(record.package2) == package;
    const bool valueHits =
        withoutTrailingBlanks(record.value1) == value || withoutTrailingBlanks(record.value2) == value;
    return packageHits && valueHits;
}

}  // namespace

ArticleMatch findArticle(const ArticleIndex& index, std::string_view value, std::string_view package,
                         ArticleRecord& buffer) {
    if (value.empty()) return matchOf(false, buffer);
    const int match = findArticleRecord(index, value, package);
    const int last = match != 0 ? match : index.image.count;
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
