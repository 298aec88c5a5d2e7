#pragma once
// Whether the terminal named by TERM can place the cursor, which the screen
// needs: "dumb" and an empty TERM cannot; otherwise its compiled terminfo
// entry says (the cursor_address capability). A name with no entry is
// taken to be a terminal that can, as nearly every terminal in use is.

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

// Whether a compiled terminfo entry holds cursor_address; false for bytes
// that are no terminfo entry.
bool terminfoEntryPlacesCursor(std::string_view entry);

// The directories searched for entries, in the order terminfo readers use:
// $TERMINFO, ~/.terminfo, $TERMINFO_DIRS (an empty member stands for the
// system's own), then /etc/terminfo, /lib/terminfo, /usr/share/terminfo.
std::vector<std::filesystem::path> terminfoDirectories();

bool terminalPlacesCursor(std::string_view term, const std::vector<std::filesystem::path>& directories);
