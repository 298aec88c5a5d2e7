/*
 * Decides from TERM and the terminfo files on disk whether a terminal can address its cursor.
 * terminalPlacesCursor tries the directories in the order given, and the first entry file it can
 * read settles the answer, even when a later directory holds another. That entry's bytes go to
 * terminfoEntryPlacesCursor, which works out from the header's counts where the one offset it
 * needs lies and looks at nothing else in the tables.
 */
#include "platform/terminal_type.h"

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <optional>

namespace fs = std::filesystem;

namespace {

constexpr int legacyMagic = 0432;     // numbers of 16 bits
constexpr int extendedMagic = 01036;  // numbers of 32 bits
constexpr int cursorAddress = 10;     // "cup", the tenth string capability counting from 0

// Puts the low byte first whatever the host's byte order; the cast to 16 bits makes FF FF come out
// as -1. Past the end there is no value, so a truncated entry fails its checks instead of being
// read beyond its bytes.
std::optional<int> shortAt(std::string_view bytes, std::size_t offset) {
    if (offset + 2 > bytes.size()) return std::nullopt;
    const auto low = static_cast<unsigned char>(bytes[offset]);
    const auto high = static_cast<unsigned char>(bytes[offset + 1]);
    return static_cast<std::int16_t>(low | (high << 8));
}

// The error_code overload makes a path that is missing or cannot be examined a plain nullopt, so
// the search moves on.
std::optional<std::string> readFile(const fs::path& path) {
    std::error_code error;
    if (!fs::is_regular_file(path, error)) return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// A variable set to nothing counts as unset.
const char* environment(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr && *value != '\0' ? value : nullptr;
}

// 'x' gives "78"; the unsigned cast keeps bytes above 127 from indexing below the digits.
std::string hexOf(char character) {
    static constexpr char digits[] = "0123456789abcdef";
    const auto code = static_cast<unsigned char>(character);
    return {digits[code >> 4], digits[code & 15]};
}

void addSystemDirectories(std::vector<fs::path>& directories) {
    for (const char* directory : {"/etc/terminfo", "/lib/terminfo", "/usr/share/terminfo"})
        directories.emplace_back(directory);
}

}  // namespace

bool terminfoEntryPlacesCursor(std::string_view entry) {
    std::optional<int> header[6];
    for (std::size_t i = 0; i < 6; ++i) header[i] = shortAt(entry, 2 * i);
    for (const auto& value : header)
        if (!value || *value < 0) return false;
    const int magic = *header[0];
    if (magic != legacyMagic && magic != extendedMagic) return false;
    const auto namesSize = static_cast<std::size_t>(*header[1]);
    const auto booleanCount = static_cast<std::size_t>(*header[2]);
    const auto numberCount = static_cast<std::size_t>(*header[3]);
    const auto stringCount = static_cast<std::size_t>(*header[4]);
    if (stringCount <= cursorAddress) return false;
    // The header's six numbers take 12 bytes. With 21 bytes of names, 38 booleans and 15 short
    // numbers: 71, made even 72, plus 30 is 102, so cup's offset is read at 122.
    std::size_t offset = 12 + namesSize + booleanCount;
    offset += offset % 2;  // the numbers start on an even byte
    offset += numberCount * (magic == extendedMagic ? 4 : 2);
    const std::optional<int> cup = shortAt(entry, offset + 2 * cursorAddress);
    return cup && *cup >= 0;  // -1 absent, -2 cancelled
}

std::vector<fs::path> terminfoDirectories() {
    std::vector<fs::path> directories;
    if (const char* terminfo = environment("TERMINFO")) directories.emplace_back(terminfo);
    if (const char* home = environment("HOME")) directories.push_back(fs::path(home) / ".terminfo");
    if (const char* list = environment("TERMINFO_DIRS")) {
        std::string_view rest = list;
        for (;;) {
            const std::size_t colon = rest.find(':');
            const std::string_view member = rest.substr(0, colon);
            // "/a::/b" gives /a, the three system directories, then /b.
            if (member.empty())
                addSystemDirectories(directories);
            else
                directories.emplace_back(member);
            if (colon == std::string_view::npos) break;
            rest.remove_prefix(colon + 1);
        }
    }
    addSystemDirectories(directories);
    return directories;
}

bool terminalPlacesCursor(std::string_view term, const std::vector<fs::path>& directories) {
    if (term.empty() || term == "dumb") return false;
    // A name is no path: one with a separator is looked up nowhere.
    if (term.find('/') != std::string_view::npos || term == "." || term == "..") return true;
    const std::string name(term);
    for (const fs::path& directory : directories) {
        // Entries sit under their first letter, or under its hex code on
        // file systems that ignore letter case.
        for (const fs::path& entry : {directory / name.substr(0, 1) / name, directory / hexOf(name[0]) / name})
            if (std::optional<std::string> bytes = readFile(entry)) return terminfoEntryPlacesCursor(*bytes);
    }
    return true;
}
