// The settings loader over random bytes, and the saver: whatever the loader
// takes from a file, saving it and loading the saved file gives it back.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>

#include "console/field_reader.h"
#include "fuzz_support.h"
#include "platform/failures.h"
#include "settings/settings_file.h"

namespace {

// A saved text comes back as it was, a double quote in it included.
bool sameText(const std::string& loaded, const std::string& saved) { return loaded == saved; }

bool sameNumber(float loaded, float saved) {
    return std::fabs(loaded - saved) <= std::max(std::fabs(saved) * 1e-6f, 1e-38f);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FieldReader reader = FieldReader::fromText(std::string(reinterpret_cast<const char*>(data), size));
    std::string notice;
    const Settings read = readSettings(reader, notice);
    FUZZ_REQUIRE(std::isfinite(read.linesPerPage));

    const std::filesystem::path& directory = scratchDirectory();
    saveSettings(directory, read);
    const Settings loaded = loadSettings(directory, notice);
    FUZZ_REQUIRE(notice.empty());
    for (auto item : {&Settings::sourcePath, &Settings::reserved2, &Settings::reserved3, &Settings::reserved5,
                      &Settings::hideProgress, &Settings::reserved7, &Settings::reportHeader,
                      &Settings::articleNumberSearch, &Settings::reserved10, &Settings::reserved12,
                      &Settings::printerDevice})
        FUZZ_REQUIRE(sameText(loaded.*item, read.*item));
    FUZZ_REQUIRE(sameNumber(loaded.linesPerPage, read.linesPerPage));
    FUZZ_REQUIRE(loaded.reserved11 == read.reserved11);
    return 0;
}
