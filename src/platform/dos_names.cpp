/*
 * Turns CP437 names with either separator into paths on the disk, lists directories by wildcard
 * and words errno values as failures. resolveDosPath splits a name and walks it down from the root
 * or the working directory, while findEntry picks the spelling at each step by bringing disk names
 * back to CP437 and comparing them there. listDosDirectory resolves the part before the last
 * separator the same way and filters the entries with matchesDosPattern. Nothing is cached, so a
 * call sees the directories as they are at that moment.
 */
#include "platform/dos_names.h"

#include <algorithm>
#include <cerrno>
#include <optional>
#include <system_error>

#include "platform/codepage.h"

namespace fs = std::filesystem;

namespace {

// DOS compared file names in upper case, umlauts and accented letters of
// the code page included.
char foldCase(char c) {
    if (c >= 'a' && c <= 'z') return static_cast<char>(c - 'a' + 'A');
    // Where char is signed, byte 0x84 has the value -124 and would match no case without the cast.
    switch (static_cast<unsigned char>(c)) {
        case 0x84: return '\x8E';  // ä Ä
        case 0x94: return '\x99';  // ö Ö
        case 0x81: return '\x9A';  // ü Ü
        case 0x82: return '\x90';  // é É
        case 0x86: return '\x8F';  // å Å
        case 0x87: return '\x80';  // ç Ç
        case 0x91: return '\x92';  // æ Æ
        case 0xA4: return '\xA5';  // ñ Ñ
        default: return c;
    }
}

bool sameIgnoringCase(std::string_view a, std::string_view b) {
    // The sizes must agree first, because std::equal reads as many bytes from b as a has.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                              [](char x, char y) { return foldCase(x) == foldCase(y); });
}

std::vector<std::string> splitComponents(std::string_view dosName) {
    std::vector<std::string> parts;
    std::string current;
    for (char c : dosName) {
        // Empty runs are dropped, so "\EAGLE\\A.TXT" gives "EAGLE" and "A.TXT". The leading
        // separator is lost here, which is why resolveDosPath looks for it itself.
        if (c == '/' || c == '\\') {
            if (!current.empty()) parts.push_back(std::move(current));
            current.clear();
        } else {
            current += c;
        }
    }
    if (!current.empty()) parts.push_back(std::move(current));
    return parts;
}

// The entry of directory whose name equals component (CP437) without regard
// to case; an exact match wins, otherwise the first in name order. A name
// that does not exist yet is spelt as the program spells it, in UTF-8.
fs::path findEntry(const fs::path& directory, const std::string& component) {
    const std::string diskName = dosNameOnDisk(component);
    std::error_code error;
    if (fs::exists(directory / diskName, error)) return directory / diskName;
    std::vector<std::string> candidates;
    // A directory that cannot be opened sets error and gives an empty range instead of throwing,
    // so components below a missing directory keep their given spelling.
    for (const auto& entry : fs::directory_iterator(directory, error)) {
        std::string name = entry.path().filename().string();
        const std::optional<std::string> dosName = diskNameInDos(name);
        if (dosName && sameIgnoringCase(*dosName, component)) candidates.push_back(std::move(name));
    }
    if (candidates.empty()) return directory / diskName;
    // Directory order is unspecified, and the smallest name makes the choice repeatable: for
    // "A.TXT", "A.txt" is taken before "a.txt" because 'A' sorts before 'a'.
    return directory / *std::min_element(candidates.begin(), candidates.end());
}

}  // namespace

std::string dosNameOnDisk(std::string_view dosName) {
    std::string diskName;
    for (char byte : dosName) {
        if (static_cast<unsigned char>(byte) < 0x80)
            diskName += byte;
        else
            cp437::appendUtf8(diskName, cp437::toUnicode[static_cast<unsigned char>(byte)]);
    }
    return diskName;
}

std::optional<std::string> diskNameInDos(std::string_view diskName) { return cp437::fromUtf8(diskName); }

std::string shownDosName(std::string_view diskName) {
    std::string dosName;
    // The loop has no step of its own; decodeUtf8 moves pos past what it has read.
    for (std::size_t pos = 0; pos < diskName.size();) dosName += cp437::fromUnicode(cp437::decodeUtf8(diskName, pos)).value_or('?');
    return dosName;
}

fs::path resolveDosPath(const fs::path& workDir, std::string_view dosName) {
    const bool absolute = !dosName.empty() && (dosName.front() == '/' || dosName.front() == '\\');
    fs::path resolved = absolute ? fs::path("/") : workDir;
    for (const std::string& component : splitComponents(dosName)) {
        // These are appended unresolved and left to the system, since a directory iterator does
        // not list them.
        if (component == "." || component == "..")
            resolved /= component;
        else
            resolved = findEntry(resolved, component);
    }
    return resolved;
}

bool matchesDosPattern(std::string_view name, std::string_view pattern) {
    // Iterative wildcard match with one backtrack point for the last '*'.
    std::size_t n = 0, p = 0, starP = std::string_view::npos, starN = 0;
    while (n < name.size()) {
        if (p < pattern.size() && (pattern[p] == '?' || foldCase(pattern[p]) == foldCase(name[n]))) {
            ++n;
            ++p;
        } else if (p < pattern.size() && pattern[p] == '*') {
            starP = p++;
            starN = n;
        } else if (starP != std::string_view::npos) {
            // On a mismatch the last '*' takes one more character and matching resumes behind it.
            // With "AAB" and "*AB", the 'A' at 0 fits but the next 'A' is not 'B', so the '*'
            // swallows one character and "AB" fits from 1.
            p = starP + 1;
            n = ++starN;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == '*') ++p;
    return p == pattern.size();
}

DirectoryListing listDosDirectory(const fs::path& workDir, std::string_view dosPattern) {
    const auto cut = dosPattern.find_last_of("/\\");
    // The separator stays with the directory part, so that "\*.TXT" leaves "\" and is still
    // resolved from the root. "EAGLE\*.TXT" gives "EAGLE\" and "*.TXT".
    const std::string_view directoryPart = cut == std::string_view::npos ? "" : dosPattern.substr(0, cut + 1);
    const std::string_view filePattern = cut == std::string_view::npos ? dosPattern : dosPattern.substr(cut + 1);
    DirectoryListing listing{resolveDosPath(workDir, directoryPart), {}};
    std::error_code error;
    fs::directory_iterator entries(listing.directory, error);
    if (error) throw FileFailure("Pfad nicht gefunden", listing.directory.string(), error.value());
    for (const auto& entry : entries) {
        // An entry whose type cannot be determined counts as no regular file and is passed over.
        if (!entry.is_regular_file(error)) continue;
        std::string name = shownDosName(entry.path().filename().string());
        if (matchesDosPattern(name, filePattern)) listing.names.push_back(std::move(name));
    }
    std::sort(listing.names.begin(), listing.names.end());
    return listing;
}

FileFailure fileFailure(const fs::path& path, int error) {
    std::error_code ignored;
    switch (error) {
        case ENOENT:
        case ENOTDIR:
            // Both errno values can mean a missing file or a missing directory, so the parent
            // decides. A bare name has no parent part and is reported as a missing file.
            if (!path.has_parent_path() || fs::is_directory(path.parent_path(), ignored))
                return {std::string("Datei nicht gefunden"), path.string(), error};
            return {std::string("Pfad nicht gefunden"), path.string(), error};
        case EACCES:
        case EPERM:
        case EROFS:
        case EISDIR:
            return {std::string("Zugriff verweigert"), path.string(), error};
        case ENOSPC:
        case EDQUOT:
            return {std::string("Datenträger voll"_dos), path.string(), error};
        default:
            return {std::string("Geräte-E/A-Fehler"_dos), path.string(), error};
    }
}
