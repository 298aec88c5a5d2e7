// The XML netlist reader over any bytes: it reads or fails with a
// FileFailure, and the parts it gives go through the character rules into a
// part table of the usual form.

#include <cstddef>
#include <cstdint>
#include <string>

#include "app/program.h"
#include "bom/design_reading.h"
#include "fuzz_support.h"
#include "kicad/netlist.h"
#include "platform/failures.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static EnterTerminal terminal;
    static Program program(terminal, fixedClock(2006, 6, 24), scratchDirectory());
    try {
        const DesignParts design = readNetlist("/f/n.xml", std::string_view(reinterpret_cast<const char*>(data), size));
        std::vector<std::string> warnings;
        takeDesignParts(program, design, "Exported from n.xml at x", {[](const std::string&) { return std::string("1k"); }, false},
                        warnings);
        FUZZ_REQUIRE(program.parts.count <= PartTable::capacity);
        for (int i = 1; i <= program.parts.count; ++i) {
            const PartEntry& part = program.parts.part(i);
            FUZZ_REQUIRE(part.name.size() == 9);
            FUZZ_REQUIRE(part.package.size() <= 14);
            FUZZ_REQUIRE(!part.value.empty());
        }
    } catch (const FileFailure&) {
    }
    return 0;
}
