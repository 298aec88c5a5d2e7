// BOM CSVs of kicad-cli, the BOM dialog and the plugins, checked against the
// schematics they were written from, and small files for the CSV rules.

#include "kicad/bom_csv.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "platform/codepage.h"
#include "kicad/kicad_files.h"
#include "kicad/schematic.h"
#include "platform/failures.h"
#include "platform/file_io.h"

namespace {

// Reads BOM files into DesignParts and checks the result in two ways: exported files are compared
// part by part with a schematic, and short texts passed as strings pin single parsing rules. Both
// ways go through readBomCsv, which gets the path and the whole content, so the string tests need
// no file on disk. The comparisons with schematics use sortedParts, which turns a design into text
// lines that can be compared and printed. Tests on real files skip when the fixture folder is
// absent.
DesignParts readFile(const std::filesystem::path& path) { return readBomCsv(path, readWholeFile(path)); }

// Reference, value and footprint of each part, in the order of the references.
std::vector<std::string> sortedParts(const DesignParts& design) {
    // Sorts a copy, so the design keeps the file order that the first test goes on to check. With
    // both sides in the order of referenceBefore, a CSV that groups its rows by value can still be
    // compared with a schematic.
    std::vector<DesignPart> parts = design.parts;
    std::sort(parts.begin(), parts.end(),
              [](const DesignPart& a, const DesignPart& b) { return referenceBefore(a.reference, b.reference); });
    std::vector<std::string> lines;
    for (const DesignPart& part : parts)
        lines.push_back(part.reference + "|" + part.value + "|" + part.footprint + (part.notFitted ? "|DNP" : ""));
    return lines;
}

// The callback loads whatever sub-sheet the reader asks for, so the whole hierarchy is followed
// from the root file.
DesignParts readSchematicFile(const std::filesystem::path& root) {
    return readSchematic(root, readWholeFile(root), [](const std::filesystem::path& file) { return readWholeFile(file); });
}

TEST(BomCsvTest, RealBomsGiveThePartsOfTheirSchematics) {
    SKIP_WITHOUT_KICAD_FIXTURES();
    const auto schematics = kicadFixtures / "schematics";
    // kicad-cli 9: grouped rows, references joined by ','.
    const DesignParts cli = readFile(kicadFixtures / "bom-csv/rubytuby_cli9_default.csv");
    EXPECT_EQ(sortedParts(cli), sortedParts(readSchematicFile(schematics / "ruby-tuby/amp/amp.kicad_sch")));
    // sortedParts hides the row order, so two entries are checked unsorted: by reference C2 would
    // follow C1, but the file has C5 there.
    EXPECT_EQ(cli.parts[0].reference, "C1");
    EXPECT_EQ(cli.parts[1].reference, "C5");  // in the order written
    EXPECT_TRUE(cli.warnings.empty());
    // The KiCad 6 plugin: a preamble, then the individual parts; the
    // collated section repeats them and is not read.
    const DesignParts plugin = readFile(kicadFixtures / "bom-csv/navboard_py6.0.1_grouped_by_value_ohm.csv");
    EXPECT_EQ(sortedParts(plugin),
              sortedParts(readSchematicFile(schematics / "navboard/NavBoard_Hardware/NavBoard_Hardware.kicad_sch")));
}

TEST(BomCsvTest, TheKiCad9DialogsDnpColumnMarksItsRow) {
    SKIP_WITHOUT_KICAD_FIXTURES();
    const DesignParts design = readFile(kicadFixtures / "bom-csv/plantcontrol_gui9_dnp_hier.csv");
    // Stops the test on a wrong count, because parts[0] is read below.
    ASSERT_EQ(design.parts.size(), 25u);
    std::string notFitted;
    for (const DesignPart& part : design.parts)
        if (part.notFitted) notFitted += part.reference + " ";
    // A blank follows every name, hence the one at the end of the expected text.
    EXPECT_EQ(notFitted, "J1 J5 J6 J9 ");
    EXPECT_EQ(design.parts[0].footprint, "Resistor_SMD:R_0603_1608Metric_Pad0.98x0.95mm_HandSolder");
}

TEST(BomCsvTest, ReadsTheFormsOfKiCadsCsvFiles) {
    struct Case {
        const char* what;
        std::string csv;
        std::string parts;  // reference|value|footprint, flags
    };
    // In the first case C12-C14 becomes three parts with the row's value and footprint, while
    // R1-C3, whose ends have different letters, stays one reference. In the case of the short row,
    // "Collated Components:" has a single field, so R9 below it is not read, and R2 is dropped for
    // its non-empty Exclude field.
    const Case cases[] = {
        {"ranges and joined references",
         "\"Reference\",\"Value\",\"Footprint\"\n\"C12-C14, C2,R1-C3\",\"100n\",\"C:C_0603\"\n",
         "C12|100n|C:C_0603 C13|100n|C:C_0603 C14|100n|C:C_0603 C2|100n|C:C_0603 R1-C3|100n|C:C_0603"},
        {"blank-separated references of the XSLT, CR LF, unquoted",
         "Ref,Value,Footprint\r\nR1 R2,10k,R:R_0603\r\n", "R1|10k|R:R_0603 R2|10k|R:R_0603"},
        {"semicolon, labels in any case with blanks, doubled quotes",
         "\xEF\xBB\xBF\" designator \";\"COMMENT\";\"footprint\"\nJ1;\"Header \"\"A\"\"\";P:1x02\n",
         "J1|Header \"A\"|P:1x02"},
        {"tab, empty line after every record, a quoted line end",
         "References\tValue\n\nR1\t\"1\n0k\"\n\nR2\t2k\n\n", "R1|1\n0k| R2|2k|"},
        {"the first row with both columns is the header; Value before Comment",
         "\"Source:\",\"x\"\n\nItem,Comment,Value,Reference(s)\n1,c,10k,R7\n", "R7|10k|"},
        {"reading ends at a row too short; an empty Exclude keeps the row",
         "Refs,Value,Exclude from BOM\nR1,1k,\nR2,2k,Excluded\nCollated Components:\nR9,9k,\n", "R1|1k|"},
        {"DNP column: non-empty marks; a mixed value is fitted",
         "Refs,Value,DNP\nR1,1k,DNP\nR2,2k,-- mixed values --\nR3,3k,\n", "R1|1k|,DNP R2|2k| R3|3k|"},
        {"a descending range stays one reference", "Ref,Value\nR5-R3,1k\n", "R5-R3|1k|"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const DesignParts design = readBomCsv("b.csv", c.csv);
        std::string got;
        // An empty footprint still leaves its bar, as in "R7|10k|". Blanks and line ends inside a
        // value are not escaped, so the expected texts contain them as they are.
        for (const DesignPart& part : design.parts)
            got += (got.empty() ? "" : " ") + part.reference + "|" + part.value + "|" + part.footprint +
                   (part.notFitted ? ",DNP" : "");
        EXPECT_EQ(got, c.parts);
    }
}

TEST(BomCsvTest, WarnsOfMixedFlagsAndQuantitiesThatDisagree) {
    const DesignParts design = readBomCsv(
        "b.csv",
        "Refs,Value,Qty,DNP,Exclude from BOM\nR1,1k,2,,\nR2 R3,2k,2,-- mixed values --,\nR4,4k,1,,-- mixed values --\n,5k,1,,\n");
    EXPECT_EQ(referencesOf(design), "R1 R2 R3 R4");
    ASSERT_EQ(design.warnings.size(), 5u);
    // The texts are converted to UTF-8 first, since a letter such as the ü in the next message has
    // other bytes in code page 437.
    EXPECT_EQ(cp437::toUtf8(design.warnings[0]), "Zeile 2: Qty 2, aber 1 Referenz(en)");
    EXPECT_EQ(cp437::toUtf8(design.warnings[1]), "Zeile 3: DNP mit \"-- mixed values --\": als bestückt genommen");
    EXPECT_EQ(cp437::toUtf8(design.warnings[2]), "Zeile 4: \"Exclude from BOM\" mit \"-- mixed values --\": die Zeile gilt");
    EXPECT_EQ(cp437::toUtf8(design.warnings[3]), "Zeile 5: keine Referenz, die Zeile gibt kein Bauteil");
    EXPECT_EQ(cp437::toUtf8(design.warnings[4]), "Zeile 5: Qty 1, aber 0 Referenz(en)");
}

TEST(BomCsvTest, AFileWithoutTheNeededColumnsIsRefused) {
    // The texts lack, in turn, the reference column, the value column, everything, and the value
    // column again.
    for (const std::string csv : {"Value,Qty\n10k,3\n", "Reference,Footprint\nR1,R:R_0603\n", "", "\"Refs\"\n"}) {
        try {
            readBomCsv("/p/b.csv", csv);
            ADD_FAILURE() << csv;
        } catch (const FileFailure& failure) {
            EXPECT_EQ(std::string(failure.what()),
                      "keine Kopfzeile mit den Spalten Reference (oder References, Reference(s), Refs, Ref, Designator) und "
                      "Value (oder Comment)");
            EXPECT_EQ(failure.path, "/p/b.csv");
        }
    }
}

TEST(BomCsvTest, StopsOnceARunHasMoreThanItTakes) {
    const DesignParts design = readBomCsv("b.csv", "Ref,Value\nR1-R999999,1k\nC1,1n\n");
    // One part more than the limit, so a run that was cut short differs in size from one that is
    // exactly full. C1 in the next row adds nothing.
    EXPECT_EQ(design.parts.size(), designPartLimit + 1);
}

}  // namespace
