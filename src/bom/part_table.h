#pragma once
// The parts of the current part list, filled by the part-list reader and
// grouped by the report run.

#include <filesystem>
#include <string>
#include <vector>

struct PartEntry {
    std::string name;     // exactly 9 characters, blank-filled
    std::string value;    // trimmed, CP437, cut at '@'
    std::string package;  // trimmed, CP437, cut at '@'
    int handled = 0;      // grouping mark of the report run
};

struct PartTable {
    static constexpr int capacity = 1900;
    std::vector<PartEntry> entries;  // capacity entries once start-up has made room
    int count = 0;
    std::string exportLine;
    std::string sourceName;  // the part list's name without extension, as typed: the lists' names
    std::filesystem::path sourceFile;     // the file read
    std::filesystem::path listDirectory;  // where the lists go when not into the source directory

    // Parts are numbered from 1.
    PartEntry& part(int number) { return entries[static_cast<std::size_t>(number - 1)]; }
    const PartEntry& part(int number) const { return entries[static_cast<std::size_t>(number - 1)]; }
};
