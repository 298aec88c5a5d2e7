#pragma once
// DOS file names on a Linux file system: either separator, any letter case.
// A name is resolved component by component against what exists, as DOS
// matched names without regard to case; what does not exist yet keeps the
// spelling the program gives it.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/failures.h"

// Names inside the program are CP437; names on the disk are UTF-8. They are
// converted here, where the two meet, and nowhere else.
std::string dosNameOnDisk(std::string_view dosName);
// The CP437 spelling of a name on the disk; none when it holds a character
// CP437 lacks (or is no UTF-8), so no typed name can match it.
std::optional<std::string> diskNameInDos(std::string_view diskName);
// The same for showing: such characters become '?'.
std::string shownDosName(std::string_view diskName);

// The path that dosName (relative names count from workDir) stands for.
std::filesystem::path resolveDosPath(const std::filesystem::path& workDir, std::string_view dosName);

// The names of the files in a directory that match a DOS pattern such as
// "C:\EAGLE\*.TXT" ('*' and '?' wildcards, letter case ignored), sorted,
// in CP437 as the screen shows them.
struct DirectoryListing {
    std::filesystem::path directory;
    std::vector<std::string> names;
};
DirectoryListing listDosDirectory(const std::filesystem::path& workDir, std::string_view dosPattern);

// Whether name matches a DOS wildcard pattern, letter case ignored.
bool matchesDosPattern(std::string_view name, std::string_view pattern);

// The failure for a file operation on path that failed with errno value
// error, in the program's German wording ("Datei nicht gefunden", ...).
FileFailure fileFailure(const std::filesystem::path& path, int error);
