#pragma once
// DOS file names on a Linux file system: either separator, any letter case.
// A name is resolved component by component against what exists, as DOS
// matched names without regard to case; what does not exist yet keeps the
// spelling the program gives it.

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "platform/failures.h"

// The path that dosName (relative names count from workDir) stands for.
std::filesystem::path resolveDosPath(const std::filesystem::path& workDir, std::string_view dosName);

// The names of the files in a directory that match a DOS pattern such as
// "C:\EAGLE\*.TXT" ('*' and '?' wildcards, letter case ignored), sorted.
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
