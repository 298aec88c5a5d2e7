// The part lists that EAGLE really wrote (boards and schematics, EAGLE 5.9 to
// 7.6, CR LF and LF), read through the reader where they lie.

#include <gtest/gtest.h>

#include <filesystem>

#include "bom/part_list.h"
#include "support/program_fixture.h"

namespace fs = std::filesystem;

namespace {

// One part to compare in full, picked by its number in the list, counting from 1.
struct SamplePart {
    int number;
    std::string name;  // the 9-character field
    std::string value;
    std::string package;
};

struct RealExport {
    const char* file;
    int parts;        // part lines counted in the file
    int emptyValues;  // part lines whose value column is blank
    // Typed without the Enter, which the test adds. It passes through the same trimming as a value
    // from the file, so "  x  " is stored as "x".
    std::string answer;  // typed for every empty value
    std::string exportLine;
    std::vector<SamplePart> samples;
};

// GoogleTest finds this through the parameter's namespace and prints the file name in failures
// instead of the raw bytes of the struct.
void PrintTo(const RealExport& sample, std::ostream* out) { *out << sample.file; }

// The build must define STUECKLISTE_FIXTURES as a string literal; without it this does not
// compile.
const fs::path exportDirectory = fs::path(STUECKLISTE_FIXTURES) / "eagle-partlists";

// Samples include the first and last part or parts whose characters change in conversion.
// "470\xE6" and "F" are separate literals because F is a hex digit and would join the escape.
const RealExport realExports[] = {
    {"esp12_5.9.0_brd_mil_crlf.txt", 78, 15, "",
     "Exported from bbstghs_wlan.brd at 21.07.2018 16:31:17",
     {{1, "C1       ", "100n", "C050-030X075"},
      {6, "C6       ", "10\xE6", "E2,5-6"},
      {15, "LED1     ", "", "LED3MM"},
      {78, "X1       ", "PN61729-S", "PN61729-S"}}},
    {"diypinball_5.10.0_sch_224parts.txt", 224, 42, "",
     "Exported from base-module-r1.sch at 6/1/2013 7:37:13 PM",
     {{1, "3V3      ", "3.3V", "CHIP-LED0805"},
      {224, "X5       ", "43160-3105", "43160-XX05"}}},
    {"esc-eagle_6.3.0_sch_crlf.txt", 58, 6, "",
     "Exported from esc.sch at 18.12.2014 14:14:19",
     {{6, "C6       ", "470\xE6" "F", "E5-10,5"},
      {24, "Q1       ", "16 MHz", "HC49UP"},
      {58, "X2       ", "", "W237-103"}}},
    {"ln2block_7.6.0_brd_mm_umlaut.txt", 53, 1, "1N4148",
     "Exported from ln2block_tht4.brd at 21/05/2021 09:19",
     {{1, "C1       ", "100nF", "C025-025X050"},
      {25, "LED3     ", "gr\x81n", "LED3MM"},
      {53, "X2       ", "DIN 5 180", "MAB5SH"}}},
    {"tvbgone_5.11.0_brd_mil_emptyvalues.txt", 31, 24, "  x  ",
     "Exported from tvbgone-attiny85-pendant.brd at 2013/04/14/ 10:02 AM",
     {{1, "B1       ", "x", "EVQ-Q2"},
      {7, "JP2      ", "AVR-ISP-6", "AVR-ISP-6"},
      {31, "XTAL1    ", "x", "HC-49U"}}},
};

struct RealExportTest : ProgramTest, ::testing::WithParamInterface<RealExport> {};

TEST_P(RealExportTest, ReadsEveryPart) {
    const RealExport& sample = GetParam();
    const fs::path source = exportDirectory / sample.file;
    // The skip leaves the test here, before anything is linked or typed, so a checkout without the
    // exports does not fail.
    if (!fs::exists(source)) GTEST_SKIP() << "the real EAGLE exports are not here: " << exportDirectory;
    // The user types at most 8 characters; a link of a short name reaches the
    // export where it lies.
    fs::create_directory(dir.file("eagle"));
    // The link needs its directory to exist already, and its short name fits the eight characters
    // that are kept.
    fs::create_symlink(source, dir.file("eagle/real.txt"));
    program.settings.sourcePath = "EAGLE/";

    terminal.type("real\r");
    // One answer per empty value, queued behind the file name in the order in which the reader
    // asks.
    for (int question = 0; question < sample.emptyValues; ++question) terminal.type(sample.answer + "\r");
    ASSERT_TRUE(readPartList(program));
    // Too few questions would leave answers in the script, so this catches an empty value that was
    // not noticed.
    EXPECT_TRUE(terminal.scriptDone()) << "fewer values asked for than the file lacks";

    EXPECT_EQ(program.parts.count, sample.parts);
    EXPECT_EQ(program.parts.exportLine, sample.exportLine);
    for (const SamplePart& expected : sample.samples) {
        SCOPED_TRACE("part " + std::to_string(expected.number));
        const PartEntry& part = program.parts.part(expected.number);
        EXPECT_EQ(part.name, expected.name);
        EXPECT_EQ(part.value, expected.value);
        EXPECT_EQ(part.package, expected.package);
    }
    for (int number = 1; number <= program.parts.count; ++number) {
        const PartEntry& part = program.parts.part(number);
        ASSERT_EQ(part.name.size(), 9u) << number;
        // An empty line read as a part gets a name of nine blanks, so a blank name reveals a line
        // wrongly taken for a part.
        EXPECT_NE(part.name, std::string(9, ' ')) << "a line that is no part line was read as part " << number;
    }
}

INSTANTIATE_TEST_SUITE_P(EagleExports, RealExportTest, ::testing::ValuesIn(realExports),
                         [](const ::testing::TestParamInfo<RealExport>& param) {
                             // Test names must be unique and may not contain dots or hyphens. The
                             // text before the first underscore, less its hyphens, meets both for
                             // these files: "esc-eagle_6.3.0_sch_crlf.txt" becomes "esceagle".
                             std::string name = param.param.file;
                             name = name.substr(0, name.find('_'));
                             std::erase(name, '-');
                             return name;
                         });

}  // namespace
