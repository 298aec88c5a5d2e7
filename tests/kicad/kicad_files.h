/*
 * Builds small KiCad schematic texts from string pieces and gives tests on real files their folder
 * and a way to skip. The blocks from kicadSymbol and kicadSheet are joined and passed as the body
 * of kicadSchematic, which wraps them into one complete file. Names and values are inserted
 * unescaped, so a quote or backslash must arrive already escaped.
 */
#pragma once
// Small KiCad files for the rules of the readers, and where the real ones
// lie.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "kicad/design_parts.h"

inline const std::filesystem::path kicadFixtures = std::filesystem::path(STUECKLISTE_FIXTURES) / "kicad";

// Has to stand in the test body itself: GTEST_SKIP returns from the function it is in, so inside a
// helper the test would run on. The do-while makes the macro one statement.
#define SKIP_WITHOUT_KICAD_FIXTURES()                                                            \
    do {                                                                                         \
        if (!std::filesystem::is_directory(kicadFixtures))                                       \
            GTEST_SKIP() << "the real KiCad files are not beside the repository: " << kicadFixtures; \
    } while (false)

// One placed symbol of KiCad 7 to 9: its instance entries are (project,
// path, reference, unit) and come before the flags given as s-expressions.
struct InstanceEntry {
    std::string project;
    std::string path;
    std::string reference;
    int unit = 1;
};

// The Reference property and the entries are independent, so a test can give "R?" as the property
// and R1 for one path. Symbols built without a uuid argument share the same one.
inline std::string kicadSymbol(const std::string& reference, const std::string& value, const std::string& footprint,
                               const std::vector<InstanceEntry>& entries, const std::string& flags = "(in_bom yes) (dnp no)",
                               int unit = 1, const std::string& uuid = "00000000-0000-0000-0000-000000000001") {
    std::string text = "\t(symbol (lib_id \"Device:R\") (at 1 2 0) (unit " + std::to_string(unit) + ") " + flags +
                       "\n\t\t(uuid \"" + uuid + "\")\n\t\t(property \"Reference\" \"" + reference +
                       "\" (at 0 0 0))\n\t\t(property \"Value\" \"" + value + "\" (at 0 0 0))\n\t\t(property \"Footprint\" \"" +
                       footprint + "\" (at 0 0 0))\n\t\t(instances";
    for (const InstanceEntry& entry : entries)
        text += "\n\t\t\t(project \"" + entry.project + "\" (path \"" + entry.path + "\" (reference \"" + entry.reference +
                "\") (unit " + std::to_string(entry.unit) + ")))";
    return text + ")\n\t)\n";
}

inline std::string kicadSheet(const std::string& uuid, const std::string& name, const std::string& file,
                              const std::string& flags = "") {
    return "\t(sheet (at 0 0) (size 10 10) " + flags + "\n\t\t(uuid \"" + uuid + "\")\n\t\t(property \"Sheetname\" \"" + name +
           "\" (at 0 0 0))\n\t\t(property \"Sheetfile\" \"" + file + "\" (at 0 0 0))\n\t)\n";
}

inline std::string kicadSchematic(const std::string& uuid, const std::string& body) {
    // The library symbol has a Reference and in_bom too; a reader that took symbols at any depth
    // would return it as a part "R".
    return "(kicad_sch\n\t(version 20231120)\n\t(generator \"eeschema\")\n\t(uuid \"" + uuid +
           "\")\n\t(lib_symbols\n\t\t(symbol \"Device:R\" (in_bom yes) (property \"Reference\" \"R\" (at 0 0 0)))\n\t)\n" +
           body + ")\n";
}

// The references of a design's parts, joined by blanks, and the same with values.
inline std::string referencesOf(const DesignParts& design) {
    std::string text;
    for (const DesignPart& part : design.parts) text += (text.empty() ? "" : " ") + part.reference;
    return text;
}
