// The part-list reader over a whole export held in memory: whatever the
// bytes, it reads or fails with a FileFailure, and every part it keeps has
// the form the report run relies on.

#include <cstddef>
#include <cstdint>
#include <string>

#include "app/program.h"
#include "bom/part_list.h"
#include "fuzz_support.h"
#include "platform/failures.h"

namespace {

bool trimmedWithoutAt(const std::string& text) {
    return text.find('@') == std::string::npos && (text.empty() || (text.front() != ' ' && text.back() != ' '));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static EnterTerminal terminal;
    static Program program(terminal, fixedClock(2006, 6, 24), scratchDirectory());
    program.console.resetTextWindow();
    FieldReader reader = FieldReader::fromText(std::string(reinterpret_cast<const char*>(data), size),
                                               LineEnds::CrLfOrLf, "fuzz.txt");
    try {
        readExport(program, reader, {[](const std::string& name) { return askMissingValue(program.console, name); }, true});
    } catch (const FileFailure&) {
        return 0;
    }
    const PartTable& parts = program.parts;
    FUZZ_REQUIRE(parts.count >= 0 && parts.count <= PartTable::capacity);
    FUZZ_REQUIRE(parts.exportLine.starts_with("Exported") && parts.exportLine.back() != ' ');
    for (int i = 1; i <= parts.count; ++i) {
        const PartEntry& part = parts.part(i);
        FUZZ_REQUIRE(part.name.size() == 9);
        FUZZ_REQUIRE(trimmedWithoutAt(part.value));
        FUZZ_REQUIRE(trimmedWithoutAt(part.package));
        FUZZ_REQUIRE(part.handled == 0);
    }
    return 0;
}
