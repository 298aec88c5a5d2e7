#include "platform/dos_names.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "platform/codepage.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

TEST(DosNames, ConvertBetweenTheCodePageAndTheDisk) {
    EXPECT_EQ(dosNameOnDisk("Geh\x84use.txt"), "Gehäuse.txt");
    EXPECT_EQ(dosNameOnDisk("B\x9A" "CHER\xE1\xE6"), "BÜCHERßµ");
    EXPECT_EQ(dosNameOnDisk("plain_1.TXT"), "plain_1.TXT");
    EXPECT_EQ(diskNameInDos("Gehäuse.txt"), std::optional<std::string>("Geh\x84use.txt"));
    EXPECT_EQ(diskNameInDos("plain"), std::optional<std::string>("plain"));
    EXPECT_EQ(diskNameInDos("Preis€.txt"), std::nullopt);        // CP437 has no euro sign
    EXPECT_EQ(diskNameInDos("Geh\xE4use.txt"), std::nullopt);    // Latin-1, no UTF-8
    EXPECT_EQ(shownDosName("Preis€.txt"), "Preis?.txt");
    EXPECT_EQ(shownDosName("Geh\xE4use.txt"), "Geh?use.txt");
}

// A directory and a part list with umlauts, found from the CP437 names the
// program holds: typed, upper-cased by the settings screen, or as listed.
struct UmlautNames : ::testing::Test {
    TempDir dir;
    void SetUp() override { dir.write("Bücher/Gehäuse.txt", "x"); }
};

TEST_F(UmlautNames, AreFoundWithAnyLetterCaseOfTheirUmlauts) {
    const fs::path expected = dir.path / "Bücher" / "Gehäuse.txt";
    for (const std::string_view typed : {"B\x81" "cher/Geh\x84use.txt", "B\x81" "CHER\\GEH\x84USE.TXT",
                                         "B\x9A" "CHER/GEH\x8EUSE.txt", "b\x81" "cher/geh\x84use.TXT"})
        EXPECT_EQ(resolveDosPath(dir.path, typed), expected) << typed;
}

TEST_F(UmlautNames, AreListedInTheCodePage) {
    dir.write("Bücher/Preis€.txt", "x");
    dir.write("Bücher/über.dat", "x");
    const DirectoryListing listing = listDosDirectory(dir.path, "B\x81" "CHER/*.TXT");
    EXPECT_EQ(listing.directory, dir.path / "Bücher");
    EXPECT_EQ(listing.names, (std::vector<std::string>{"Geh\x84use.txt", "Preis?.txt"}));
}

TEST_F(UmlautNames, NewFilesGetTheProgramsSpellingInUtf8) {
    EXPECT_EQ(resolveDosPath(dir.path, "B\x81" "CHER/Geh\x84us_1.TXT"), dir.path / "Bücher" / "Gehäus_1.TXT");
    EXPECT_EQ(resolveDosPath(dir.path, "Neu\xE1/x.txt"), dir.path / "Neuß" / "x.txt");
}

// Which file a DOS name stands for, component by component.
TEST(DosPaths, ResolveAgainstWhatExists) {
    TempDir dir;
    dir.write("Eagle/netz.txt", "x");
    dir.write("Eagle/Netz.TXT", "x");
    dir.write("Eagle/NETZ.txt", "x");
    dir.write("Eagle/Platine.txt", "x");
    dir.write("Daten/artikel.dat", "x");
    std::string backslashed = dir.path.string();
    std::replace(backslashed.begin(), backslashed.end(), '/', '\\');
    const fs::path elsewhere = "/nowhere";  // absolute names do not depend on the working directory
    struct Case {
        std::string dosName;
        fs::path workDir;
        fs::path expected;
    };
    const Case cases[] = {
        {"EAGLE\\Netz.TXT", dir.path, dir.path / "Eagle" / "Netz.TXT"},  // the exact spelling wins
        {"eagle/nEtZ.TxT", dir.path, dir.path / "Eagle" / "NETZ.txt"},    // else the first in name order
        {"EAGLE\\PLATINE.TXT", dir.path, dir.path / "Eagle" / "Platine.txt"},
        {"eagle\\neu_1.TXT", dir.path, dir.path / "Eagle" / "neu_1.TXT"},  // a new file as the program spells it
        {"DATEN\\\\ARTIKEL.DAT", dir.path, dir.path / "Daten" / "artikel.dat"},
        {backslashed + "\\DATEN\\ARTIKEL.DAT", elsewhere, dir.path / "Daten" / "artikel.dat"},
        {dir.path.string() + "/Eagle/netz.txt", elsewhere, dir.path / "Eagle" / "netz.txt"},
    };
    for (const Case& c : cases) EXPECT_EQ(resolveDosPath(c.workDir, c.dosName), c.expected) << c.dosName;
}

TEST(DosPatterns, FoldTheCaseOfUmlautsAsDosDid) {
    EXPECT_TRUE(matchesDosPattern("Geh\x84use.txt", "GEH\x8EUSE.TXT"));
    EXPECT_TRUE(matchesDosPattern("\x81" "ber.txt", "\x9A*.TXT"));
    EXPECT_FALSE(matchesDosPattern("Geh\x84use.txt", "GEHAUSE.TXT"));
    EXPECT_FALSE(matchesDosPattern("\x84", "\x94"));
}

}  // namespace
