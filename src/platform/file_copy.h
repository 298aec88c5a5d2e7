#pragma once
// Copying one file over another inside the program, as DOS "copy" did, but
// never leaving the target half written: the copy goes into a new file beside
// the target, which then takes the target's place in one rename.

#include <filesystem>

// Replaces the contents of target with those of source. The target keeps its
// permissions; a symbolic link is followed, so the file it names is replaced.
// A failure is a FileFailure and leaves the target as it was.
void copyFileOver(const std::filesystem::path& source, const std::filesystem::path& target);
