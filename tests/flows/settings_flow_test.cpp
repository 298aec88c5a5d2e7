// The settings screen reached from the main menu, over a real directory.

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "app/screen_loop.h"
#include "platform/dos_names.h"
#include "platform/script_terminal.h"
#include "support/screen_text.h"

namespace fs = std::filesystem;

namespace {

struct TemporaryDirectory {
    fs::path path;
    TemporaryDirectory() {
        std::string pattern = (fs::temp_directory_path() / "stueckliste-settings-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("no temporary directory");
        path = pattern;
    }
    ~TemporaryDirectory() {
        std::error_code ignored;
        fs::remove_all(path, ignored);
    }
};

void writeFile(const fs::path& path, std::string_view bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

struct SettingsFlowTest : ::testing::Test {
    TemporaryDirectory work;
    ScriptTerminal terminal;
    Program program{terminal, Clock{}, work.path};

    // Runs the program's screens from the main menu until the script runs out.
    void runUntilWaiting() { EXPECT_THROW(runScreens(program), ScriptExhausted); }
};

TEST_F(SettingsFlowTest, KeyPOpensTheScreenAndTheMainMenuShowsTheNewPath) {
    program.settings.sourcePath = "C:\\ALT\\";
    terminal.type("p");
    terminal.type("c:\\neu\\\r\r\r");
    runUntilWaiting();
    EXPECT_EQ(program.settings.sourcePath, "C:\\NEU\\");
    const std::string menuRow = screenLine(terminal.lastFrame(), 9);
    EXPECT_EQ(menuRow.substr(menuRow.size() - 7), "C:\\NEU\\");
    EXPECT_EQ(cellColour(terminal.lastFrame(), 9, static_cast<int>(menuRow.size())), "2/0");
}

// The path is stored in upper case, yet the part lists in a directory of
// lower-case names are still found, with either separator.
TEST_F(SettingsFlowTest, UpperCasedPathStillFindsTheLowerCaseDirectory) {
    const fs::path eagle = work.path / "eagle dir";
    fs::create_directory(eagle);
    writeFile(eagle / "board.txt", "x");
    writeFile(eagle / "notes.doc", "x");

    for (const std::string separator : {"/", "\\"}) {
        terminal.type("p" + work.path.string() + separator + "eagle dir" + separator + "\r\r\r");
        runUntilWaiting();
        const std::string& stored = program.settings.sourcePath;
        ASSERT_EQ(stored.find_first_of("abcdefghijklmnopqrstuvwxyz"), std::string::npos) << stored;

        const DirectoryListing listing = listDosDirectory(program.workDir, stored + "*.TXT");
        EXPECT_EQ(listing.directory, eagle);
        EXPECT_EQ(listing.names, std::vector<std::string>{"board.txt"});
        EXPECT_EQ(resolveDosPath(program.workDir, stored + "BOARD.txt"), eagle / "board.txt");
    }
}

}  // namespace
