// The settings screen reached from the main menu: what it leaves in
// StPL32.txt, and the source path it stores over a real directory.

#include <gtest/gtest.h>

#include "platform/codepage.h"
#include "platform/dos_names.h"
#include "platform/keys.h"
#include "support/program_fixture.h"

namespace fs = std::filesystem;

namespace {

// Carried items that must come back as they were: blanks inside a text, a
// negative whole number, empty texts.
const std::string unusualFile =
    "\"C:\\EA_PART\\\",\"zwei  Worte \",\"\",45,\"\",\"J\",\" x\",\"Elektronik Werkstatt\",\"N\","
    "\"\",-123,\"r12\",\"LPT1\"\r\n";

struct SettingsFlowTest : ProgramTest {
    void SetUp() override { dir.write("StPL32.txt", unusualFile); }
};

TEST_F(SettingsFlowTest, LeavingUnchangedRewritesTheFileByteForByte) {
    fs::remove(dir.file("StPL32.txt"));
    dir.write("stpl32.TXT", unusualFile);  // found without regard to case, rewritten under that name
    terminal.type("P\r\r\r");
    runProgram();
    EXPECT_EQ(line(7), std::string("       H A U P T - M E N Ü            Programm Einstellungen"_dos));
    EXPECT_EQ(dir.read("stpl32.TXT"), unusualFile);
    EXPECT_FALSE(dir.exists("StPL32.txt"));
}

TEST_F(SettingsFlowTest, TypedValuesAreSavedAndTheCarriedItemsKept) {
    terminal.type("p/home/anna/eagle/\r250\r");
    terminal.press(keys::del);
    terminal.type("Neuer \"Kopf\"");
    terminal.press(keys::escape);
    runProgram();
    EXPECT_EQ(dir.read("StPL32.txt"),
              "\"/HOME/ANNA/EAGLE/\",\"zwei  Worte \",\"\",250,\"\",\"J\",\" x\",\"Neuer \"\"Kopf\"\"\",\"N\","
              "\"\",-123,\"r12\",\"LPT1\"\r\n");
    EXPECT_EQ(program.settings.reportHeader, "Neuer \"Kopf\"");
    const std::string menuRow = line(9);
    EXPECT_EQ(menuRow.substr(menuRow.size() - 17), "/HOME/ANNA/EAGLE/");
}

TEST_F(SettingsFlowTest, MainMenuSwitchIsSavedWithTheScreen) {
    terminal.type("uP\r\r\r");
    runProgram();
    EXPECT_EQ(dir.read("StPL32.txt"),
              "\"C:\\EA_PART\\\",\"zwei  Worte \",\"\",45,\"\",\"J\",\" x\",\"Elektronik Werkstatt\",\"J\","
              "\"\",-123,\"r12\",\"LPT1\"\r\n");
}

// A save that fails goes to the recovery of the screen loop; the new values
// stay in memory and the main menu shows them.
TEST_F(SettingsFlowTest, FailingSaveShowsTheFailureAndKeepsTheNewValues) {
    terminal.type("Pd:\\neu\\\r100\r");
    terminal.check([&] {
        fs::remove(dir.file("StPL32.txt"));
        fs::create_directory(dir.file("StPL32.txt"));  // cannot be written as a file
    });
    terminal.type("\r");
    terminal.check([&] {
        EXPECT_EQ(line(15), std::string(" Es kann laut Pfadangabe, in Programm Einstellungen, keine mögliche"_dos));
        EXPECT_EQ(line(16).substr(0, 28), " Quelldatei gefunden werden.");  // over the hint
    });
    terminal.type("x");
    runProgram();
    EXPECT_EQ(program.settings.sourcePath, "D:\\NEU\\");
    EXPECT_EQ(program.settings.linesPerPage, 100);
    const std::string menuRow = line(9);
    EXPECT_EQ(menuRow.substr(menuRow.size() - 7), "D:\\NEU\\");
}

// The path is stored in upper case, yet the part lists in a directory of
// lower-case names are still found, with either separator.
TEST_F(SettingsFlowTest, UpperCasedPathStillFindsTheLowerCaseDirectory) {
    const fs::path eagle = dir.file("eagle dir");
    dir.write("eagle dir/board.txt", "x");
    dir.write("eagle dir/notes.doc", "x");

    for (const std::string separator : {"/", "\\"}) {
        terminal.type("P" + dir.path.string() + separator + "eagle dir" + separator + "\r\r\r");
        runProgram();
        const std::string& stored = program.settings.sourcePath;
        ASSERT_EQ(stored.find_first_of("abcdefghijklmnopqrstuvwxyz"), std::string::npos) << stored;

        const DirectoryListing listing = listDosDirectory(program.workDir, stored + "*.TXT");
        EXPECT_EQ(listing.directory, eagle);
        EXPECT_EQ(listing.names, std::vector<std::string>{"board.txt"});
        EXPECT_EQ(resolveDosPath(program.workDir, stored + "BOARD.txt"), eagle / "board.txt");
    }
}

}  // namespace
