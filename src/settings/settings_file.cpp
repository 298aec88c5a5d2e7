#include "settings/settings_file.h"

#include <system_error>

#include "console/field_line.h"
#include "console/field_reader.h"
#include "console/format.h"
#include "platform/codepage.h"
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
    // must not leave the next start without its settings. A double quote
    // inside an item is written doubled and read back as one, so a header
    // such as 19" Einschub comes back as typed.
    TextFileWriter file(resolveDosPath(workDir, fileName), Durability::Flushed);
    writeFieldLine(file, {settings.sourcePath, settings.reserved2, settings.reserved3, settings.linesPerPage,
                          settings.reserved5, settings.hideProgress, settings.reserved7, settings.reportHeader,
                          settings.articleNumberSearch, settings.reserved10, settings.reserved11,
                          settings.reserved12, settings.printerDevice});
    file.close();
}
