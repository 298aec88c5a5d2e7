// liste and abbuchen on KiCad designs: every real file gives the four lists
// beside it, a design and an EAGLE export of the same parts give the same
// lists but for the export line, and a bad design writes nothing.

#include <gmock/gmock.h>

#include <filesystem>

#include "app/batch_fixture.h"
#include "platform/codepage.h"
#include "kicad/kicad_files.h"

namespace fs = std::filesystem;

namespace {

using ::testing::HasSubstr;

struct BatchKicadTest : BatchTest {
    // A copy of a folder of the real files, since the lists go beside them.
    fs::path copied(const fs::path& folder) {
        const fs::path target = dir.file("kicad") / folder.filename();
        // Only the parent is made here: fs::copy creates the target folder itself but fails when
        // the directory above it is missing.
        fs::create_directories(target.parent_path());
        fs::copy(folder, target, fs::copy_options::recursive);
        // The copies take over the permissions of their originals. From a read-only source tree, a
        // subfolder such as ruby-tuby/amp would accept no new list file.
        for (const auto& entry : fs::recursive_directory_iterator(target))
            fs::permissions(entry.path(), fs::perms::owner_write, fs::perm_options::add);
        return target;
    }

    // Cuts from "Exported from " up to the next '\r' and leaves the line break, so the line count
    // stays the same. Without that phrase the text comes back unchanged; without a '\r' behind it,
    // erase cuts to the end.
    std::string withoutExportLine(std::string text) {
        const std::size_t line = text.find("Exported from ");
        if (line != std::string::npos) text.erase(line, text.find('\r', line) - line);
        return text;
    }
};

TEST_F(BatchKicadTest, EveryRealFileGivesItsFourListsBesideIt) {
    SKIP_WITHOUT_KICAD_FIXTURES();
    copied(kicadFixtures / "netlists");
    copied(kicadFixtures / "bom-csv");
    copied(kicadFixtures / "schematics");
    const char* designs[] = {
        "kicad/netlists/spectrometer_4.0.4_157comps_hier_multiunit.xml",
        "kicad/netlists/picofx_6.0.8_ohm.xml",
        "kicad/netlists/raven_8.0.2_95comps.xml",
        "kicad/bom-csv/rubytuby_cli9_default.csv",
        "kicad/bom-csv/plantcontrol_gui9_dnp_hier.csv",
        "kicad/bom-csv/navboard_py6.0.1_grouped_by_value_ohm.csv",
        "kicad/schematics/ruby-tuby/amp/amp.kicad_sch",
        "kicad/schematics/navboard/NavBoard_Hardware/NavBoard_Hardware.kicad_sch",
    };
    for (const std::string design : designs) {
        SCOPED_TRACE(design);
        ASSERT_EQ(run({"liste", design}), 0) << err;
        const fs::path path(design);
        const std::string stem = path.stem().string();
        // A stem of 7 or 8 characters is cut to 6, which makes 8 again with "_1"; shorter and
        // longer ones stay whole. "amp" gives amp_1.TXT, "PLATINE1" would give PLATIN_1.TXT, and
        // the 17 characters of "NavBoard_Hardware" are kept.
        const std::string base = stem.size() > 8 ? stem : stem.size() >= 7 ? stem.substr(0, 6) : stem;
        const std::string beside = (path.parent_path() / base).string();
        EXPECT_EQ(out, std::string("Bestückliste:  ") + beside + "_1.TXT\nBestell-Liste: " + beside +
                           "_2.TXT\nExcel-Liste:   " + beside + "_3.TXT\nFehlteilliste: " + beside + "_4.TXT\n");
        for (const char* list : {"_1.TXT", "_2.TXT", "_3.TXT", "_4.TXT"}) EXPECT_TRUE(dir.exists(beside + list)) << list;
    }
    // The names of the design: a schematic and a CSV their own, an XML its <source>.
    EXPECT_THAT(dir.read("kicad/schematics/ruby-tuby/amp/amp_1.TXT"), HasSubstr("Exported from amp.kicad_sch at "));
    // Neither the file's own name nor the run's clock, which stands at 24 June 2006, could give
    // this line.
    EXPECT_THAT(dir.read("kicad/netlists/picofx_6.0.8_ohm_1.TXT"),
                HasSubstr("Exported from pcb.kicad_sch at 2022-10-27 8:05:25 PM"));
}

TEST_F(BatchKicadTest, ADesignGivesTheListsOfAnEagleExportOfTheSameParts) {
    // The 'µ' comes in three encodings: 0xE6 of CP437 in the article, 0xB5 in the EAGLE export,
    // U+03BC as UTF-8 in the CSV. Unless all become the same value, C1 finds its article in one
    // run and not in the other.
    storeArticles(dir, {stockedArticle({.articleNumber = "1001", .package1 = "R_0603", .value1 = "10k", .price1 = 0.02f}),
                        stockedArticle({.articleNumber = "2001", .package1 = "C0603", .value1 = "100n\xE6", .quantity = 3})});
    // C2 is the part that is not fitted: "nb " before the value and "------" as package here, DNP
    // in the CSV. R3 has no package in either.
    partList("NETZ", {boardLine("R1", "10k", "R_0603"), boardLine("C1", "100n\xB5", "C0603"),
                      boardLine("R2", "10k", "R_0603"), boardLine("C2", "nb 1n", "------"),
                      boardLine("R3", "4k7", "")});
    dir.write("board/netz.csv",
              "\"Reference\",\"Value\",\"Footprint\",\"DNP\"\n\"R1\",\"10k\",\"R:R_0603\",\"\"\n"
              "\"C1\",\"100n\u03BC\",\"C:C0603\",\"\"\n\"R2\",\"10k\",\"R:R_0603\",\"\"\n"
              "\"C2\",\"1n\",\"C:C0603\",\"DNP\"\n\"R3\",\"4k7\",\"\",\"\"\n");
    // With factor 5, C1 needs 5 pieces against a stock of 3, so the shortfall lists have an entry
    // to compare.
    ASSERT_EQ(run({"liste", "NETZ", "--faktor", "5"}), 0) << err;
    ASSERT_EQ(run({"liste", "board/netz.csv", "--faktor", "5"}), 0) << err;
    for (const char* list : {"_1.TXT", "_2.TXT", "_3.TXT", "_4.TXT"}) {
        SCOPED_TRACE(list);
        const std::string eagle = dir.read(std::string("eagle/NETZ") + list);
        const std::string kicad = dir.read(std::string("board/netz") + list);
        EXPECT_THAT(kicad, HasSubstr("Exported from netz.csv at "));
        EXPECT_EQ(withoutExportLine(kicad), withoutExportLine(eagle));
    }
}

// The XML breaks off with its elements still open, and the CSV has no column for references. Each
// command has to notice this before its first output.
TEST_F(BatchKicadTest, ABadDesignWritesNothingAndSaysWhy) {
    dir.write("board/b.xml", "<export>\n<components>\n<comp ref=\"R1\">\n");
    dir.write("board/n.csv", "Value,Qty\n10k,3\n");
    EXPECT_EQ(run({"liste", "board/b.xml"}), 1);
    EXPECT_EQ(err, "stueckliste: board/b.xml: Zeile 3: kein gültiges XML\n");
    EXPECT_EQ(run({"abbuchen", "board/n.csv"}), 1);
    EXPECT_THAT(err, HasSubstr("board/n.csv: keine Kopfzeile mit den Spalten Reference"));
    EXPECT_FALSE(dir.exists("board/b_1.TXT"));
    EXPECT_FALSE(dir.exists("StJourn.txt"));
}

TEST_F(BatchKicadTest, NamesOfTheSourceDirectoryAndWarnings) {
    storeArticles(dir, {stockedArticle({.articleNumber = "1001", .package1 = "R_0603", .value1 = "10k", .quantity = 10})});
    // A long name without extension, found as .csv in the source directory.
    dir.write("eagle/plantcontrol.csv", "Refs,Value,Footprint,Qty,DNP\nR1 R2,10k,R:R_0603,3,\nC1,1n\u20AC,,1,-- mixed values --\n");
    ASSERT_EQ(run({"abbuchen", "plantcontrol"}), 0) << err;
    // Qty says 3, but the two references decide: 10 - 2 = 8.
    EXPECT_THAT(out, HasSubstr("       1  1001                10        2        8  R1 R2\n"));
    EXPECT_EQ(err,
              "stueckliste: Zeile 2: Qty 3, aber 2 Referenz(en)\n"
              "stueckliste: Zeile 3: DNP mit \"-- mixed values --\": als bestückt genommen\n"
              "stueckliste: Bauteil C1: 1 Zeichen, die der DOS-Zeichensatz nicht hat, als ? gelesen\n"
              "stueckliste: kein Artikel für C1 (Wert \"1n?\", Gehäuse \"\"), nicht abgebucht\n");
    EXPECT_THAT(dir.read("StJourn.txt"), HasSubstr("\"abbuchen plantcontrol x1\""));
    ASSERT_EQ(run({"liste", "plantcontrol"}), 0) << err;
    EXPECT_TRUE(dir.exists("eagle/plantcontrol_1.TXT"));
    // A design in the working directory, named without a path.
    dir.write("here.csv", "Ref,Value\nR1,10k\n");
    ASSERT_EQ(run({"liste", "here.csv"}), 0) << err;
    EXPECT_TRUE(dir.exists("here_4.TXT"));
}

}  // namespace
