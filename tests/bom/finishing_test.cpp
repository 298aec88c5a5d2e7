#include "bom/finishing.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "platform/failures.h"
#include "support/program_fixture.h"

namespace fs = std::filesystem;

namespace {

TEST(FinishLists, TheListsTakeTheirPlacesTogetherAndAnsiTxtHoldsTheLast) {
    TempDir dir;
    ScriptTerminal terminal;
    Program program(terminal, fixedClock(2006, 6, 24), dir.path);
    dir.write("eagle/netz_1.txt", "old 1");
    std::vector<PendingList> lists;
    for (const char* name : {"eagle/netz_1.txt", "eagle/NETZ_2.TXT", "eagle/NETZ_3.TXT"})
        lists.emplace_back(dir.file(name));
    lists[0].text = "Geh\x84use";
    lists[1].text = "\xE1\x1A\r\nSumme";  // a Ctrl-Z from an article text ends nothing
    lists[2].text = "3";
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.file("eagle")), fs::directory_iterator{}), 1)
        << "nothing is written before the lists are finished";
    finishLists(program, lists);
    EXPECT_EQ(dir.read("eagle/netz_1.txt"), "Geh\xE4use\r\n");
    EXPECT_EQ(dir.read("eagle/NETZ_2.TXT"), "\xDF\x1A\r\nSumme\r\n");
    EXPECT_EQ(dir.read("eagle/NETZ_3.TXT"), "3\r\n");
    EXPECT_EQ(dir.read("Ansi.TXT"), "3\r\n");
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.file("eagle")), fs::directory_iterator{}), 3);
    EXPECT_EQ(screenLine(program.console.frame(), 3), "        1 Datei(en) kopiert.");
}

struct FinishingTest : ProgramTest {
    // A list as the report writer leaves it: DOS characters, a page break,
    // an '@' from an article description, trailing blanks, an empty line, an
    // LF inside a line (no line end by the list's rules) and a last line
    // without line end.
    const std::string dosList = "Geh\x84use 4,7\xE6 85\xA7 Stra\xE1" "e \xDF\r\n"
                                "Art@ikel   \r\n"
                                "\r\n"
                                "\x0C\r\n"
                                "a\nb\r\n"
                                "Ende";
    const std::string windowsList = "Geh\xE4use 4,7\xB5 85\xB0 Stra\xDF" "e \xDF\r\n"
                                    "Artikel   \r\n"
                                    "\r\n"
                                    "\x0C\r\n"
                                    "a\nb\r\n"
                                    "Ende\r\n";
};

TEST_F(FinishingTest, ConvertsTheListInPlaceThroughAnsiTxt) {
    dir.write("eagle/platin_1.txt", dosList);
    program.console.moveTo(24, 10);
    oemToAnsiFile(program, "EAGLE/PLATIN_1.TXT");
    EXPECT_EQ(dir.read("eagle/platin_1.txt"), windowsList);
    EXPECT_EQ(dir.read("Ansi.TXT"), windowsList);
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.file("eagle")), fs::directory_iterator{}), 1)
        << "no other file left beside the list";
    // Like the DOS copy's line: on a line of its own, the screen scrolled up
    // under it at the bottom.
    EXPECT_EQ(screenLine(program.console.frame(), 24), "        1 Datei(en) kopiert.");
    EXPECT_EQ(screenLine(program.console.frame(), 25), "");
    EXPECT_EQ(program.console.cursorRow(), 25);
    EXPECT_EQ(program.console.cursorColumn(), 1);
}

TEST_F(FinishingTest, UsesAnExistingScratchFileWhateverItsLetterCase) {
    dir.write("ANSI.txt", "an older scratch text, longer than the new one");
    dir.write("list.txt", "\x81");
    oemToAnsiFile(program, "list.txt");
    EXPECT_EQ(dir.read("ANSI.txt"), "\xFC\r\n");
    EXPECT_FALSE(dir.exists("Ansi.TXT"));
}

TEST_F(FinishingTest, AnEmptyListStaysEmpty) {
    dir.write("list.txt", "");
    oemToAnsiFile(program, "list.txt");
    EXPECT_EQ(dir.read("list.txt"), "");
    EXPECT_EQ(dir.read("Ansi.TXT"), "");
}

TEST_F(FinishingTest, TheListKeepsItsPermissions) {
    dir.write("list.txt", "\x84");
    ASSERT_EQ(::chmod(dir.file("list.txt").c_str(), 0640), 0);
    oemToAnsiFile(program, "list.txt");
    struct stat status {};
    ASSERT_EQ(::stat(dir.file("list.txt").c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 07777, 0640u);
}

TEST_F(FinishingTest, AMissingListFailsBeforeAnythingIsWritten) {
    EXPECT_THROW(oemToAnsiFile(program, "EAGLE/NONE_1.TXT"), FileFailure);
    EXPECT_FALSE(dir.exists("Ansi.TXT"));
}

TEST_F(FinishingTest, AScratchFileThatCannotBeCreatedFails) {
    dir.write("list.txt", dosList);
    fs::create_directory(dir.file("Ansi.TXT"));
    EXPECT_THROW(oemToAnsiFile(program, "list.txt"), FileFailure);
    EXPECT_EQ(dir.read("list.txt"), dosList);
}

// A list that can be read in a directory nobody may write to: the copy
// cannot replace it and says so instead of leaving it unconverted in silence.
TEST_F(FinishingTest, ACopyThatCannotReplaceTheListFails) {
    const fs::path readOnly = "/proc/version";
    if (!fs::exists(readOnly)) GTEST_SKIP() << readOnly << " is not there to stand for a list that cannot be replaced";
    const std::string before = dir.read(readOnly.string());
    EXPECT_THROW(oemToAnsiFile(program, readOnly.string()), FileFailure);
    // Its one line ends in a lone LF, which stays in the line.
    std::string converted = before;
    std::erase(converted, '@');
    EXPECT_EQ(dir.read("Ansi.TXT"), converted + "\r\n");
    EXPECT_EQ(dir.read(readOnly.string()), before);
}

TEST_F(FinishingTest, ACopyIntoAReadOnlyDirectoryFails) {
    if (::geteuid() == 0) GTEST_SKIP() << "root may write into read-only directories";
    dir.write("lists/list.txt", dosList);
    ASSERT_EQ(::chmod(dir.file("lists").c_str(), 0555), 0);
    EXPECT_THROW(oemToAnsiFile(program, "lists/list.txt"), FileFailure);
    ::chmod(dir.file("lists").c_str(), 0755);
    EXPECT_EQ(dir.read("lists/list.txt"), dosList);
}

}  // namespace
