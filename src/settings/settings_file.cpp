#include "settings/settings_file.h"

// Placeholder until the comma-separated reader exists.
Settings loadSettings(const std::filesystem::path&, std::string& notice) {
    notice.clear();
    return {};
}

void saveSettings(const std::filesystem::path&, const Settings&) {}
