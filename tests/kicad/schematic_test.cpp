// Schematics read straight from their sheets: the real designs of KiCad 6
// and 9, and small ones for the rules of references, units and sheets.

#include "kicad/schematic.h"

#include <gtest/gtest.h>

#include <map>

#include "platform/codepage.h"
#include "kicad/kicad_files.h"
#include "platform/failures.h"
#include "platform/file_io.h"

namespace fs = std::filesystem;

namespace {

// Checks the schematic reader on real designs and on small ones whose files exist only in memory.
// Design maps paths to file texts; its read gives readSchematic the root text and a callback that
// serves sub-sheets from the map and records the requests. Most small files are put together with
// the helpers of kicad_files.h. Their instance paths begin with rootUuid, because a symbol's
// reference is looked up by the chain of uuids from the root sheet down. Refusals are compared by
// reason and by the file they name.
constexpr const char* rootUuid = "aaaaaaaa-0000-0000-0000-000000000000";

// A design without files on disk. The keys of files must be spelt as the reader asks for them: the
// folder of the placing sheet joined with the Sheetfile text and normalized, such as
// /d/sub/channel.kicad_sch.
struct Design {
    std::map<fs::path, std::string> files;
    // Mutable because read is const but notes every request, including those that fail. The root
    // is handed over as text and does not appear here.
    mutable std::vector<fs::path> loaded;

    DesignParts read(const fs::path& root = "/d/root.kicad_sch") const {
        // The root must already be in files, since at throws std::out_of_range otherwise, and
        // failure does not catch that.
        return readSchematic(root, files.at(root), [this](const fs::path& file) {
            loaded.push_back(file);
            const auto found = files.find(file);
            // Plays the part of a file that cannot be opened. The "missing sheet" case below
            // expects the reader to put the sheet's name in front of this reason and to name the
            // placing file instead.
            if (found == files.end()) throw FileFailure("Datei nicht gefunden", file.string(), 2);
            return found->second;
        });
    }
    // The failure's reason, in UTF-8, and the file it names.
    std::pair<std::string, std::string> failure() const {
        try {
            read();
        } catch (const FileFailure& failure) {
            return {cp437::toUtf8(failure.what()), failure.path};
        }
        // Marks the test as failed but lets it go on: the caller gets two empty texts and the
        // remaining cases still run.
        ADD_FAILURE() << "read without failure";
        return {};
    }
};

DesignParts readReal(const fs::path& root) {
    return readSchematic(root, readWholeFile(root), [](const fs::path& file) { return readWholeFile(file); });
}

// The pointer leads into the design's own list, so the design must outlive it. It is null when no
// part has the reference.
const DesignPart* partNamed(const DesignParts& design, std::string_view reference) {
    for (const DesignPart& part : design.parts)
        if (part.reference == reference) return &part;
    return nullptr;
}

TEST(SchematicTest, ReadsTheFlatKiCad9DesignWithItsUnits) {
    SKIP_WITHOUT_KICAD_FIXTURES();
    const DesignParts design = readReal(kicadFixtures / "schematics/ruby-tuby/amp/amp.kicad_sch");
    // 34 placements; U1 and U2 have three units each; the power symbols are no parts.
    EXPECT_EQ(referencesOf(design),
              "C1 C2 C3 C4 C5 C6 C7 C8 C9 J1 J2 R1 R2 R3 R4 R5 R6 R7 R8 R9 R10 R11 R12 R13 R14 RV1 RV2 U1 U2 U3");
    EXPECT_EQ(partNamed(design, "U2")->value, "ECC83");
    EXPECT_EQ(partNamed(design, "U2")->footprint, "Valve:Valve_Noval_P");
    EXPECT_EQ(partNamed(design, "RV1")->value, "500k log");
    EXPECT_TRUE(design.warnings.empty());
}

TEST(SchematicTest, ReadsTheHierarchicalKiCad6DesignFromTheRootsInstances) {
    SKIP_WITHOUT_KICAD_FIXTURES();
    const fs::path folder = kicadFixtures / "schematics/navboard/NavBoard_Hardware";
    const DesignParts design = readReal(folder / "NavBoard_Hardware.kicad_sch");
    ASSERT_EQ(design.parts.size(), 50u);
    // The sheet that no sheet places (OKI-3V3) would give a second U2.
    EXPECT_EQ(partNamed(design, "U2")->value, "OKI-5V");
    EXPECT_EQ(partNamed(design, "U3")->value, "BHI160B");
    EXPECT_EQ(partNamed(design, "R5")->value, "100\u03A9");
    EXPECT_EQ(partNamed(design, "C2")->footprint, "Capacitor_SMD:C_1206_3216Metric_Pad1.33x1.80mm_HandSolder");
    EXPECT_EQ(partNamed(design, "Conn1")->value, "AndersonPP");
    // The first and last entry show that the list is sorted over the whole design and not sheet by
    // sheet.
    EXPECT_EQ(design.parts.front().reference, "C1");
    EXPECT_EQ(design.parts.back().reference, "U4");
}

TEST(SchematicTest, ASheetPlacedTwiceGivesEachPlacementItsReferences) {
    Design design;
    // An instance path is the root's uuid followed by the uuid of each sheet symbol on the way
    // down. The two placements share one file and differ only in the last uuid.
    const std::string first = std::string("/") + rootUuid + "/11111111-0000-0000-0000-000000000000";
    const std::string second = std::string("/") + rootUuid + "/22222222-0000-0000-0000-000000000000";
    // The second sheet writes its folder with a backslash: four in this source are two in the
    // file, which stand for one after unescaping. Both spellings have to lead to
    // /d/sub/channel.kicad_sch, or the map would not have the file.
    design.files["/d/root.kicad_sch"] = kicadSchematic(
        rootUuid, kicadSheet("11111111-0000-0000-0000-000000000000", "Kanal A", "sub/channel.kicad_sch") +
                      kicadSheet("22222222-0000-0000-0000-000000000000", "Kanal B", "sub\\\\channel.kicad_sch"));
    // Entries of another project and of the path the symbol was copied from
    // come first; only the entry of each placement's path counts.
    design.files["/d/sub/channel.kicad_sch"] = kicadSchematic(
        "cccccccc-0000-0000-0000-000000000000",
        kicadSymbol("R?", "10k", "R:R_0603", {{"other", "/ffffffff-0000-0000-0000-000000000000/11111111-0000-0000-0000-000000000000", "R900"},
                                              {"board", "/x/y", "R901"},
                                              {"board", first, "R1"}, {"board", second, "R2"}}));
    const DesignParts parts = design.read();
    // One symbol gives two parts. Neither R900 and R901 nor the "R?" of the property may show up.
    EXPECT_EQ(referencesOf(parts), "R1 R2");
    EXPECT_EQ(design.loaded.size(), 1u) << "a sheet file is read once";
}

TEST(SchematicTest, UnitsAreOnePartWithTheLowestUnitsFlags) {
    Design design;
    const std::string path = std::string("/") + rootUuid;
    // The units of U1 are written in the order 2, 1, 3. The DNP flag comes from unit 1 although
    // unit 2 stands first, while value and footprint come from unit 3, as the other two leave them
    // empty. U2 is dropped because its unit 1 is not in the BOM, even though unit 2 is. "#PWR01"
    // is a power symbol and no part, so U1 alone remains.
    design.files["/d/root.kicad_sch"] = kicadSchematic(
        rootUuid, kicadSymbol("U1", "", "", {{"b", path, "U1", 2}}, "(in_bom yes) (dnp no)", 2) +
                      kicadSymbol("U1", "", "", {{"b", path, "U1", 1}}, "(in_bom yes) (dnp yes)", 1) +
                      kicadSymbol("U1", "TL072", "Package_SO:SOIC-8", {{"b", path, "U1", 3}}, "(in_bom yes) (dnp no)", 3) +
                      kicadSymbol("U2", "LM358", "", {{"b", path, "U2", 1}}, "(in_bom no) (dnp no)", 1) +
                      kicadSymbol("U2", "LM358", "", {{"b", path, "U2", 2}}, "(in_bom yes) (dnp no)", 2) +
                      kicadSymbol("#PWR01", "GND", "", {{"b", path, "#PWR01"}}));
    const DesignParts parts = design.read();
    ASSERT_EQ(parts.parts.size(), 1u);
    EXPECT_EQ(parts.parts[0].reference, "U1");
    EXPECT_EQ(parts.parts[0].value, "TL072");
    EXPECT_EQ(parts.parts[0].footprint, "Package_SO:SOIC-8");
    EXPECT_TRUE(parts.parts[0].notFitted);
}

TEST(SchematicTest, ASheetMarkedDnpOrNotInTheBomHoldsForEverythingOnIt) {
    Design design;
    const std::string root = std::string("/") + rootUuid;
    // The symbols on these sheets all have the default flags, in the BOM and fitted, so any other
    // result comes from a sheet. B takes R2 out of the list, and A marks R1 as not fitted.
    design.files["/d/root.kicad_sch"] = kicadSchematic(
        rootUuid, kicadSheet("11111111-0000-0000-0000-000000000000", "A", "a.kicad_sch", "(in_bom yes) (dnp yes)") +
                      kicadSheet("22222222-0000-0000-0000-000000000000", "B", "b.kicad_sch", "(in_bom no) (dnp no)"));
    design.files["/d/a.kicad_sch"] = kicadSchematic(
        "a", kicadSheet("33333333-0000-0000-0000-000000000000", "A2", "c.kicad_sch") +
                 kicadSymbol("R1", "1k", "", {{"p", root + "/11111111-0000-0000-0000-000000000000", "R1"}}));
    design.files["/d/b.kicad_sch"] =
        kicadSchematic("b", kicadSymbol("R2", "1k", "", {{"p", root + "/22222222-0000-0000-0000-000000000000", "R2"}}));
    // R3 sits two sheets down, so its path has three uuids: root, A and A2. A2 has no flags of its
    // own, which leaves A as the source of the DNP mark.
    design.files["/d/c.kicad_sch"] = kicadSchematic(
        "c", kicadSymbol("R3", "1k", "",
                         {{"p", root + "/11111111-0000-0000-0000-000000000000/33333333-0000-0000-0000-000000000000", "R3"}}));
    const DesignParts parts = design.read();
    EXPECT_EQ(referencesOf(parts), "R1 R3");
    EXPECT_TRUE(parts.parts[0].notFitted);
    EXPECT_TRUE(parts.parts[1].notFitted) << "nested below a DNP sheet";
}

TEST(SchematicTest, KiCad6InstanceValuesWinAndAMissingEntryTakesTheReferenceWithAWarning) {
    Design design;
    const std::string symbolUuid = "00000000-0000-0000-0000-000000000009";
    // Written out by hand, since kicadSymbol puts the instances inside the symbol, while here they
    // form one list at the end of the root. A path in that list starts with the symbol's uuid,
    // without the root's. The entry for R4 replaces the reference "R?", the value "R" and the
    // empty footprint. The capacitor has no entry, so its own property C7 counts and a warning is
    // given.
    design.files["/d/root.kicad_sch"] =
        "(kicad_sch (version 20211123) (uuid " + std::string(rootUuid) + ")\n"
        "  (symbol (lib_id \"Device:R\") (unit 1) (in_bom yes) (on_board yes) (uuid " + symbolUuid + ")\n"
        "    (property \"Reference\" \"R?\") (property \"Value\" \"R\") (property \"Footprint\" \"\"))\n"
        "  (symbol (lib_id \"Device:C\") (unit 1) (in_bom yes) (on_board yes) (uuid 00000000-0000-0000-0000-00000000000a)\n"
        "    (property \"Reference\" \"C7\") (property \"Value\" \"1n\") (property \"Footprint\" \"C:C_0603\"))\n"
        "  (symbol_instances\n"
        "    (path \"/" + symbolUuid + "\" (reference \"R4\") (unit 1) (value \"4k7\") (footprint \"R:R_0805\"))))\n";
    const DesignParts parts = design.read();
    // The resistor stands first in the file but sorts after C7, so it is at index 1 below.
    ASSERT_EQ(referencesOf(parts), "C7 R4");
    EXPECT_EQ(parts.parts[1].value, "4k7");
    EXPECT_EQ(parts.parts[1].footprint, "R:R_0805");
    EXPECT_EQ(parts.parts[0].value, "1n");
    ASSERT_EQ(parts.warnings.size(), 1u);
    // Looks for the reference alone and leaves the wording of the warning open.
    EXPECT_NE(parts.warnings[0].find("C7"), std::string::npos);
}

TEST(SchematicTest, BadDesignsAreRefusedNamingTheFileAndWhere) {
    const std::string path = std::string("/") + rootUuid;
    // The text in root is stored as /d/root.kicad_sch and sheets holds the other files. The field
    // file is the one the failure must name, which can be a sub-sheet.
    struct Case {
        const char* what;
        std::string root;
        std::map<fs::path, std::string> sheets;
        std::string reason;
        std::string file;
    };
    const Case cases[] = {
        {"not closed", "(kicad_sch (uuid x)\n (symbol (lib_id \"a\")\n", {}, "Zeile 3: Klammer aus Zeile 2 nicht geschlossen",
         "/d/root.kicad_sch"},
        {"string not closed", "(kicad_sch (uuid x)\n (property \"a)\n)", {}, "Zeile 2: Text in Anführungszeichen nicht geschlossen",
         "/d/root.kicad_sch"},
        {"missing sheet", kicadSchematic(rootUuid, kicadSheet("s", "Netzteil", "psu.kicad_sch")), {},
         "Blatt \"Netzteil\" (psu.kicad_sch): Datei nicht gefunden", "/d/root.kicad_sch"},
        {"sub-sheet not closed", kicadSchematic(rootUuid, kicadSheet("s", "N", "psu.kicad_sch")),
         {{"/d/psu.kicad_sch", "(kicad_sch\n(uuid s)"}}, "Zeile 2: Klammer aus Zeile 1 nicht geschlossen", "/d/psu.kicad_sch"},
        {"sheet placing itself", kicadSchematic(rootUuid, kicadSheet("s", "Schleife", "./root.kicad_sch")), {},
         "Blatt \"Schleife\" (./root.kicad_sch) enthält sich selbst", "/d/root.kicad_sch"},
        {"not annotated", kicadSchematic(rootUuid, kicadSymbol("R?", "1k", "", {{"p", path, "R?"}})), {},
         "Der Plan ist nicht annotiert: Bauteil \"R?\" (Hauptblatt)", "/d/root.kicad_sch"},
        {"reference twice",
         kicadSchematic(rootUuid, kicadSheet("s1", "A", "a.kicad_sch") + kicadSheet("s2", "B", "a.kicad_sch")),
         {{"/d/a.kicad_sch", kicadSchematic("a", kicadSymbol("R1", "1k", "", {{"p", path + "/s1", "R1"}, {"p", path + "/s2", "R1"}}))}},
         "Die Referenz \"R1\" kommt zweimal vor (Blatt \"A\" und Blatt \"B\")", "/d/a.kicad_sch"},
        {"no schematic", "(kicad_pcb (version 1))", {}, "kein KiCad-Schaltplan", "/d/root.kicad_sch"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Design design;
        design.files = c.sheets;
        // Added after the copy of the sheets, so the root is there for read whatever the case
        // brings along.
        design.files["/d/root.kicad_sch"] = c.root;
        const auto [reason, file] = design.failure();
        EXPECT_EQ(reason, c.reason);
        EXPECT_EQ(file, c.file);
    }
}

TEST(SchematicTest, ReferencesComeInNaturalOrder) {
    // Letters decide first: C9 comes before R1, and R1 before RV1, whatever the numbers. Then
    // numbers count by value, 2 before 10 and 9 before 010. With equal values the spelling
    // decides, which puts R01 before R1 and D1 before d1.
    const std::pair<const char*, const char*> ordered[] = {
        {"R2", "R10"}, {"C9", "R1"}, {"R1", "RV1"}, {"R", "R1"}, {"U1", "U1A"}, {"R01", "R1"}, {"R9", "R010"}, {"D1", "d1"},
    };
    for (const auto& [before, after] : ordered) {
        // Both directions are checked because std::sort needs a strict order; if two references
        // each came before the other, its behaviour would be undefined.
        EXPECT_TRUE(referenceBefore(before, after)) << before << " before " << after;
        EXPECT_FALSE(referenceBefore(after, before)) << after << " not before " << before;
    }
    // The same rule for equal references: none may come before itself.
    EXPECT_FALSE(referenceBefore("R5", "R5"));
}

}  // namespace
