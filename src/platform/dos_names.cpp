#include "platform/dos_names.h"

#include <algorithm>
#include <cerrno>
#include <system_error>

#include "console/codepage.h"

namespace fs = std::filesystem;

namespace {

char foldCase(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

bool sameIgnoringCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                              [](char x, char y) { return foldCase(x) == foldCase(y); });
}

std::vector<std::string> splitComponents(std::string_view dosName) {
    std::vector<std::string> parts;
    std::string current;
    for (char c : dosName) {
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

// The entry of directory whose name equals component without regard to case;
// an exact match wins, otherwise the first in name order.
fs::path findEntry(const fs::path& directory, const std::string& component) {
    std::error_code error;
    if (fs::exists(directory / component, error)) return directory / component;
    std::vector<std::string> candidates;
    for (const auto& entry : fs::directory_iterator(directory, error)) {
        std::string name = entry.path().filename().string();
        if (sameIgnoringCase(name, component)) candidates.push_back(std::move(name));
    }
    if (candidates.empty()) return directory / component;
    return directory / *std::min_element(candidates.begin(), candidates.end());
}

}  // namespace

fs::path resolveDosPath(const fs::path& workDir, std::string_view dosName) {
    const bool absolute = !dosName.empty() && (dosName.front() == '/' || dosName.front() == '\\');
    fs::path resolved = absolute ? fs::path("/") : workDir;
    for (const std::string& component : splitComponents(dosName)) {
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
    const std::string_view directoryPart = cut == std::string_view::npos ? "" : dosPattern.substr(0, cut + 1);
    const std::string_view filePattern = cut == std::string_view::npos ? dosPattern : dosPattern.substr(cut + 1);
    DirectoryListing listing{resolveDosPath(workDir, directoryPart), {}};
    std::error_code error;
    fs::directory_iterator entries(listing.directory, error);
    if (error) throw FileFailure("Pfad nicht gefunden", listing.directory.string(), error.value());
    for (const auto& entry : entries) {
        if (!entry.is_regular_file(error)) continue;
        std::string name = entry.path().filename().string();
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
