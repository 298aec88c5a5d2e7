#include "settings/settings_file.h"

#include <algorithm>
#include <system_error>

#include "console/codepage.h"
#include "console/field_line.h"
#include "console/field_reader.h"
#include "console/format.h"
#include "platform/dos_names.h"

namespace {

constexpr std::string_view fileName = "StPL32.txt";

std::int16_t toInt16(float value) {
    // The DOS program kept this item in a 16-bit integer; a larger number in
    // the file is held at the nearest end of its range.
    if (!(value >= -32768.0f)) return -32768;
    if (value > 32767.0f) return 32767;
    return static_cast<std::int16_t>(toWholeNumber(value));
}

// The items in file order, whatever line they stand on. False when the file
// ends before the last one; the items read so far are kept.
bool readItems(FieldReader& reader, Settings& settings) {
    auto text = [&](std::string& item) {
        if (atEnd(reader)) return false;
        item = readTextField(reader);
        return true;
    };
    auto number = [&](float& item) {
        if (atEnd(reader)) return false;
        item = readNumberField(reader);
        return true;
    };
    auto whole = [&](std::int16_t& item) {
        if (atEnd(reader)) return false;
        item = toInt16(readNumberField(reader));
        return true;
    };
    return text(settings.sourcePath) && text(settings.reserved2) && text(settings.reserved3) &&
           number(settings.linesPerPage) && text(settings.reserved5) && text(settings.hideProgress) &&
           text(settings.reserved7) && text(settings.reportHeader) && text(settings.articleNumberSearch) &&
           text(settings.reserved10) && whole(settings.reserved11) && text(settings.reserved12) &&
           text(settings.printerDevice);
}

// A double quote inside a quoted text would end the item early when the file
// is read again and shift every later item, so it is stored as an apostrophe.
std::string storable(std::string_view text) {
    std::string stored(text);
    std::replace(stored.begin(), stored.end(), '"', '\'');
    return stored;
}

}  // namespace

Settings loadSettings(const std::filesystem::path& workDir, std::string& notice) {
    notice.clear();
    Settings settings;
    const std::filesystem::path path = resolveDosPath(workDir, fileName);
    std::error_code error;
    if (!std::filesystem::exists(path, error)) {
        notice = "StPL32.txt fehlt - Programm startet mit Standardeinstellungen";
        return settings;
    }
    FieldReader reader(path);
    return readSettings(reader, notice);
}

Settings readSettings(FieldReader& reader, std::string& notice) {
    notice.clear();
    Settings settings;
    if (!readItems(reader, settings))
        notice = std::string("StPL32.txt unvollständig - fehlende Einstellungen mit Standardwerten"_dos);
    return settings;
}

void saveSettings(const std::filesystem::path& workDir, const Settings& settings) {
    // The old file stays whole until the new one is on disk: a full disk
    // must not leave the next start without its settings.
    TextFileWriter file(resolveDosPath(workDir, fileName), Durability::Flushed);
    writeFieldLine(file, {storable(settings.sourcePath), storable(settings.reserved2),
                          storable(settings.reserved3), settings.linesPerPage, storable(settings.reserved5),
                          storable(settings.hideProgress), storable(settings.reserved7),
                          storable(settings.reportHeader), storable(settings.articleNumberSearch),
                          storable(settings.reserved10), settings.reserved11, storable(settings.reserved12),
                          storable(settings.printerDevice)});
    file.close();
}
