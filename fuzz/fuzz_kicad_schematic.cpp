// The schematic reader over a root sheet and one sub-sheet held in memory
// (split at the first form feed): whatever the bytes, it reads or fails with
// a FileFailure, and every part it gives has a reference.

#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz_support.h"
#include "kicad/schematic.h"
#include "platform/failures.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string input(reinterpret_cast<const char*>(data), size);
    const std::size_t cut = input.find('\f');
    const std::string root = input.substr(0, cut);
    const std::string sheet = cut == std::string::npos ? std::string() : input.substr(cut + 1);
    try {
        const DesignParts design = readSchematic("/f/root.kicad_sch", root, [&](const std::filesystem::path& file) {
            if (file != "/f/sub.kicad_sch") throw FileFailure("Datei nicht gefunden", file.string(), 2);
            return sheet;
        });
        for (const DesignPart& part : design.parts) {
            FUZZ_REQUIRE(!part.reference.empty());
            FUZZ_REQUIRE(part.reference.front() != '#' && part.reference.back() != '?');
        }
    } catch (const FileFailure&) {
    }
    return 0;
}
