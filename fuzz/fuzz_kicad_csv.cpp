// The BOM CSV reader over any bytes: it reads or fails with a FileFailure,
// never gives more parts than a run needs to see, and each part has a
// reference without the separators that split them.

#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz_support.h"
#include "kicad/bom_csv.h"
#include "platform/failures.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    try {
        const DesignParts design = readBomCsv("/f/b.csv", std::string_view(reinterpret_cast<const char*>(data), size));
        FUZZ_REQUIRE(design.parts.size() <= designPartLimit + 1);
        for (const DesignPart& part : design.parts) {
            FUZZ_REQUIRE(!part.reference.empty());
            FUZZ_REQUIRE(part.reference.find_first_of(", \t") == std::string::npos);
        }
    } catch (const FileFailure&) {
    }
    return 0;
}
