// Article records and article files from random bytes: a record read and
// stored again keeps every byte; the one-pass lookup of a run finds in a
// damaged or short file what the plain scan from record 1 finds; a record
// appended over a partial tail leaves whole records behind it.

#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "articles/article_file.h"
#include "articles/article_lookup.h"
#include "fuzz_support.h"
#include "platform/file_io.h"
#include "support/article_scan.h"

namespace {

// Checks article reading, lookup and appending against simpler ways to the same result. One input
// supplies both the bytes of an article file and the keys to look up in it. The file lies in the
// scratch directory, which the lookup and append checks share, so it must be written before them,
// and the append comes last because it changes the file.
std::string_view fieldAt(const std::string& bytes, std::size_t record, std::size_t offset) {
    return scannedField(std::string_view(bytes).substr(record * articleRecordSize + offset, 14));
}

// Keys the file holds (so that some match) and keys drawn from the input.
std::vector<ArticleKey> keysFor(FuzzedDataProvider& input, const std::string& file) {
    std::vector<ArticleKey> keys;
    // The division leaves out a partial record at the end, so no key is taken from it.
    const std::size_t records = file.size() / articleRecordSize;
    const int count = input.ConsumeIntegralInRange(0, 8);
    for (int k = 0; k < count; ++k) {
        if (records > 0 && input.ConsumeBool()) {
            const std::size_t r = input.ConsumeIntegralInRange<std::size_t>(0, records - 1);
            // Each column is picked on its own, so a key may join the first value column with the
            // second package column. Braces evaluate from left to right, which keeps the use of
            // the input repeatable.
            keys.push_back({std::string(fieldAt(file, r, input.ConsumeBool() ? 41 : 55)),
                            std::string(fieldAt(file, r, input.ConsumeBool() ? 13 : 27))});
        } else {
            // Up to 16 characters, so a key can be longer than the 14-byte fields.
            keys.push_back({input.ConsumeRandomLengthString(16), input.ConsumeRandomLengthString(16)});
        }
    }
    return keys;
}

void storedAgainKeepsEveryByte(const std::string& bytes) {
    // Only the first record is tried, and the span below needs a full record of bytes.
    if (bytes.size() < articleRecordSize) return;
    const std::span<const char, articleRecordSize> record(bytes.data(), articleRecordSize);
    const ArticleBytes again = encodeArticle(decodeArticle(record));
    FUZZ_REQUIRE(std::equal(again.begin(), again.end(), record.begin()));
}

void lookupFindsWhatTheScanFinds(const std::vector<ArticleKey>& keys) {
    const std::filesystem::path& directory = scratchDirectory();
    const FirstMatches found = findFirstMatches(directory, keys);
    ArticleFile file = openArticleFile(directory);
    FUZZ_REQUIRE(found.recordCount == articleCount(file));
    for (std::size_t k = 0; k < keys.size(); ++k) {
        // A fresh buffer for each key, so that nothing of the previous scan is left in it.
        ArticleRecord buffer = blankArticle();
        const ArticleMatch scanned = scanForArticle(file, keys[k].value, keys[k].package, buffer);
        FUZZ_REQUIRE((found.matchRecord[k] != 0) == (scanned.found == 1));
        // Without a match the scan leaves the last record it read in the buffer, and the lookup
        // must report the same one. An empty file or an empty value is left out of this
        // comparison.
        if (scanned.found == 1) FUZZ_REQUIRE(found.matches[k] == encodeArticle(buffer));
        else if (found.recordCount > 0 && !keys[k].value.empty()) FUZZ_REQUIRE(found.lastRecord == encodeArticle(buffer));
    }
}

void appendOverThePartialTail(const std::string& before) {
    ArticleFile file = openArticleFile(scratchDirectory());
    const int count = articleCount(file);
    FUZZ_REQUIRE(static_cast<std::size_t>(count) == before.size() / articleRecordSize);
    ArticleRecord record = blankArticle();
    record.articleNumber = "NEU";
    // Record count + 1 begins where the whole records end, so it covers the tail: two records and
    // a tail become exactly three records.
    writeArticle(file, count + 1, record);
    // Closed first, so that reading the file back sees the new record.
    closeArticleFile(file);
    const std::string after = readWholeFile(scratchDirectory() / articleFileName);
    const std::size_t whole = static_cast<std::size_t>(count) * articleRecordSize;
    FUZZ_REQUIRE(after.size() == whole + articleRecordSize);
    FUZZ_REQUIRE(after.compare(0, whole, before, 0, whole) == 0);
    // Only the article number was set above, so this text must come from the blank record or its
    // encoding.
    FUZZ_REQUIRE(after.compare(whole + 129, 4, "ST29") == 0);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider input(data, size);
    const std::string file = input.ConsumeBytesAsString(input.ConsumeIntegralInRange<std::size_t>(0, size));
    storedAgainKeepsEveryByte(file);
    // The temporary stream closes at the end of this statement, so the bytes are in the file
    // before the lookup opens it. Truncating removes what the previous input left.
    std::ofstream(scratchDirectory() / articleFileName, std::ios::binary | std::ios::trunc) << file;
    lookupFindsWhatTheScanFinds(keysFor(input, file));
    appendOverThePartialTail(file);
    return 0;
}
