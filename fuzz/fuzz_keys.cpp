// The key decoder over random byte streams with random gaps: every key it
// gives has the form of a DOS key, a gap ends every held-back sequence, and
// without gaps the keys do not depend on how the bytes were split.

#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz_support.h"
#include "platform/key_decoder.h"
#include "platform/keys.h"

namespace {

// One character, or an extended key: F1, the cursor keys, Del, or an Alt
// key, which comes as the scan code of its key on the DOS keyboard.
bool knownKey(const std::string& key) {
    return key.size() == 1 || (keys::isExtended(key) && key[1] != '\0');
}

void take(std::vector<std::string>& into, const std::vector<std::string>& keys) {
    for (const std::string& key : keys) {
        FUZZ_REQUIRE(knownKey(key));
        into.push_back(key);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider input(data, size);
    KeyDecoder withGaps;
    KeyDecoder split;
    KeyDecoder whole;
    std::vector<std::string> gapKeys, splitKeys, wholeKeys;
    std::string stream;
    while (input.remaining_bytes() > 0) {
        const auto step = input.ConsumeIntegral<std::uint8_t>();
        if (step % 5 == 0) {  // a pause longer than the escape wait
            take(gapKeys, withGaps.timeout());
            FUZZ_REQUIRE(!withGaps.waiting());
            continue;
        }
        const std::string chunk = input.ConsumeBytesAsString(step % 24 + 1);
        take(gapKeys, withGaps.feed(chunk));
        take(splitKeys, split.feed(chunk));
        stream += chunk;
    }
    take(gapKeys, withGaps.timeout());
    take(splitKeys, split.timeout());
    take(wholeKeys, whole.feed(stream));
    take(wholeKeys, whole.timeout());
    FUZZ_REQUIRE(splitKeys == wholeKeys);
    FUZZ_REQUIRE(!withGaps.waiting() && !split.waiting() && !whole.waiting());
    return 0;
}
