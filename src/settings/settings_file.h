#pragma once
// "StPL32.txt": one comma-separated line of the thirteen settings items.

#include <filesystem>
#include <string>

#include "console/field_reader.h"
#include "settings/settings.h"

// Reads the settings file of workDir. A missing or incomplete file gives the
// built-in defaults for every item it lacks; notice then holds a short German
// message for the status bar (empty otherwise).
Settings loadSettings(const std::filesystem::path& workDir, std::string& notice);
// The items of an open settings file, with loadSettings's notice.
Settings readSettings(FieldReader& reader, std::string& notice);

// Writes the thirteen items as one line into a new file that replaces the
// old one once it is complete and flushed to disk; a failure is a
// FileFailure and leaves the old file as it was.
void saveSettings(const std::filesystem::path& workDir, const Settings& settings);
