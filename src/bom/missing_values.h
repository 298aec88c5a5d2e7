#pragma once
// Values for the parts of a part list that have none, given in a file
// instead of typed: one "PART=VALUE" line per part (the part name as the
// export writes it, the value as it would be typed). Blank lines and lines
// beginning with '#' are left out. The file is UTF-8, as a Linux editor
// writes it; its texts are taken into the DOS code page as typed keys are.
// Lines may end in CR LF, LF or CR; a byte-order mark at the start is skipped.

#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

// A line of the file that is no "PART=VALUE" line: the German reason with
// the file's name and the line's number, in UTF-8 for the shell.
struct ValuesFileError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

struct MissingValues {
    std::vector<std::pair<std::string, std::string>> answers;  // part name, value (CP437), in file order
    std::unordered_map<std::string, std::size_t> byName;       // part name -> its place in answers
};

// Reads the file; a file that cannot be read is a FileFailure. shownName
// names it in the errors of its lines.
MissingValues readMissingValues(const std::filesystem::path& file, const std::string& shownName);
MissingValues parseMissingValues(std::string_view text, const std::string& fileName);

// The value given for the part whose 9-character name field is partName;
// none when the file names no such part.
std::optional<std::string> valueFor(const MissingValues& values, std::string_view partName);

// The part names of the file, in its order, that none of partNames (9-character
// name fields) is: a name mistyped in the file, or of another part list.
std::vector<std::string> namesNotAmong(const MissingValues& values, const std::vector<std::string>& partNames);
