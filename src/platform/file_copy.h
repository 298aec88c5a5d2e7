#pragma once
// Copying one file over another inside the program, as DOS "copy" did, but
// never leaving the target half written (a ReplacementFile). The copy is not
// forced to disk before it takes the target's place: what the program copies
// this way are lists it makes again from their sources at any time.

#include <filesystem>

// Replaces the contents of target with those of source. The target keeps its
// permissions; a symbolic link is followed, so the file it names is replaced.
// A failure is a FileFailure and leaves the target as it was.
void copyFileOver(const std::filesystem::path& source, const std::filesystem::path& target);
