/*
 * Builds the one-line cause of a FileFailure for a screen of limited width. failureCause takes the
 * reason from the failure's own text or from germanReason, shortens the path with shownName,
 * converts it with shownOnScreen and then fits both into the width.
 */
#include "platform/failure_cause.h"

#include <unistd.h>

#include <cerrno>

#include "platform/codepage.h"

namespace fs = std::filesystem;

namespace {

std::string accessReason(const fs::path& path) {
    // Without the F_OK test, a file that does not exist would also fail R_OK, and a refused
    // creation would be shown as a missing read permission.
    const bool unreadable = ::access(path.c_str(), F_OK) == 0 && ::access(path.c_str(), R_OK) != 0;
    return unreadable ? "keine Leseberechtigung" : "keine Schreibberechtigung";
}

// The path as the user knows it: below the program's directory relative to
// it, otherwise whole.
std::string shownName(const fs::path& path, const fs::path& workDir) {
    const fs::path whole = path.lexically_normal();
    // Purely lexical, so it also works for files that do not exist. The result is empty when only
    // one of the two paths is absolute, and "." when both are the same.
    const fs::path relative = whole.lexically_relative(workDir.lexically_normal());
    const bool below = !relative.empty() && *relative.begin() != ".." && relative != ".";
    return (below ? relative : whole).string();
}

// File names are UTF-8; the screen shows CP437. What it cannot show, and
// control characters, become '?'.
std::string shownOnScreen(std::string_view utf8) {
    std::string shown;
    for (std::size_t position = 0; position < utf8.size();) {
        const char32_t codePoint = cp437::decodeUtf8(utf8, position);
        // Exactly one byte is added per decoded code point, so the length of the result counts
        // screen characters.
        const std::optional<char> byte = codePoint >= 32 ? cp437::fromUnicode(codePoint) : std::nullopt;
        shown += byte ? *byte : '?';
    }
    return shown;
}

}  // namespace

// Finer than the wording of fileFailure, which puts EROFS and EISDIR under the same text as a
// refused access.
std::string germanReason(int error, const fs::path& path) {
    switch (error) {
        case ENOENT: return "Datei nicht gefunden";
        case ENOTDIR: return "Pfad nicht gefunden";
        case EACCES:
        case EPERM: return accessReason(path);
        case EROFS: return std::string("Datenträger schreibgeschützt"_dos);
        case EISDIR: return "ist ein Verzeichnis";
        case ENOSPC:
        case EDQUOT: return std::string("Datenträger voll"_dos);
        case EFBIG: return std::string("Datei zu groß"_dos);
        case ENAMETOOLONG: return "Name zu lang";
        case ELOOP: return std::string("zu viele symbolische Verknüpfungen"_dos);
        case EMFILE:
        case ENFILE: return "zu viele offene Dateien";
        case EBUSY:
        case ETXTBSY: return "Datei wird benutzt";
        case EIO: return std::string("Geräte-E/A-Fehler"_dos);
        default: return "Systemfehler " + std::to_string(error);
    }
}

std::string failureCause(const FileFailure& failure, const fs::path& workDir, std::size_t width) {
    // A missing file and a missing directory are told apart by the failure's own text.
    const std::string reason =
        failure.error == 0 || failure.error == ENOENT ? failure.what() : germanReason(failure.error, failure.path);
    std::string name = shownOnScreen(shownName(failure.path, workDir));
    const std::string tail = ": " + reason;
    if (name.size() + tail.size() > width) {
        // The 3 is for the dots, and the comparison keeps the unsigned subtraction from wrapping.
        // With width 25, "EAGLE/PARTS.TXT" and ": Name zu lang" (14), room is 8 and the name
        // becomes "...ARTS.TXT".
        const std::size_t room = width > tail.size() + 3 ? width - tail.size() - 3 : 0;
        name = "..." + name.substr(name.size() - std::min(room, name.size()));
    }
    // Cuts the reason itself when even the dots and the tail exceed the width.
    return (name + tail).substr(0, width);
}
