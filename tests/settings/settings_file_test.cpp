/*
 * Loads and saves the settings in a small text file of thirteen items, which are told apart by
 * their position alone. The tests write such a file by hand or through saveSettings, load it, and
 * compare the items, the notice for the user and, after saving, the exact bytes. A missing or
 * short file still gives usable settings: defaults fill the gaps and the notice says so. Items
 * named reserved are carried along, so that saving gives them back unchanged.
 */
#include "settings/settings_file.h"

#include <gtest/gtest.h>

#include "platform/codepage.h"
#include "platform/failures.h"
#include "support/temp_dir.h"

namespace {

// Every item differs from the built-in defaults, and the carried ones are
// unusual: blanks inside, a negative whole number, empty texts.
const std::string unusualFile =
    "\"C:\\EA_PART\\\",\"zwei  Worte \",\"\",45,\"\",\"J\",\" x\",\"Elektronik Werkstatt\",\"N\","
    "\"\",-123,\"r12\",\"LPT1\"\r\n";

struct SettingsFileTest : ::testing::Test {
    TempDir dir;
    // Starts with a text, so that finding it empty after a load shows that loading clears it.
    std::string notice = "stale";
    Settings load() { return loadSettings(dir.path, notice); }
};

TEST_F(SettingsFileTest, LoadThenSaveGivesTheFileBackByteForByte) {
    dir.write("StPL32.txt", unusualFile);
    const Settings settings = load();
    EXPECT_EQ(notice, "");
    EXPECT_EQ(settings.sourcePath, "C:\\EA_PART\\");
    EXPECT_EQ(settings.reserved2, "zwei  Worte ");
    EXPECT_EQ(settings.linesPerPage, 45.0f);
    EXPECT_EQ(settings.hideProgress, "J");
    EXPECT_EQ(settings.reserved7, " x");
    EXPECT_EQ(settings.reportHeader, "Elektronik Werkstatt");
    EXPECT_EQ(settings.articleNumberSearch, "N");
    EXPECT_EQ(settings.reserved11, -123);
    EXPECT_EQ(settings.printerDevice, "LPT1");
    saveSettings(dir.path, settings);
    // Comparing bytes also covers the twelfth item, which is not checked by itself above.
    EXPECT_EQ(dir.read("StPL32.txt"), unusualFile);
}

TEST_F(SettingsFileTest, ItemsMayStandOnSeveralLines) {
    dir.write("StPL32.txt",
               "\"P/\"\r\n\"a\",\"b\"\r\n 70 \r\nc,\"J\"\n\"d\",\"Kopf\",\"J\"\r\n\"e\"\r\n7,\"f\",\"g\"");
    // A line end separates items just as a comma does, be it CR LF or a lone LF. Texts may stand
    // without quotes, numbers may have blanks around them, and the last item needs no line end.
    const Settings settings = load();
    EXPECT_EQ(notice, "");
    EXPECT_EQ(settings.sourcePath, "P/");
    EXPECT_EQ(settings.reserved3, "b");
    EXPECT_EQ(settings.linesPerPage, 70.0f);
    EXPECT_EQ(settings.reserved5, "c");
    EXPECT_EQ(settings.hideProgress, "J");
    EXPECT_EQ(settings.reserved7, "d");
    EXPECT_EQ(settings.reserved10, "e");
    EXPECT_EQ(settings.reserved11, 7);
    EXPECT_EQ(settings.printerDevice, "g");
}

TEST_F(SettingsFileTest, AMissingFileGivesTheDefaultsAndSaysSo) {
    const Settings settings = load();
    EXPECT_EQ(notice, "StPL32.txt fehlt - Programm startet mit Standardeinstellungen");
    EXPECT_LE(notice.size(), 77u);
    EXPECT_EQ(settings.sourcePath, "./");
    EXPECT_EQ(settings.linesPerPage, 60.0f);
    EXPECT_EQ(settings.reportHeader, "");
    EXPECT_EQ(settings.articleNumberSearch, "J");
    EXPECT_EQ(settings.hideProgress, "N");
    EXPECT_EQ(settings.reserved11, 0);
    EXPECT_EQ(settings.printerDevice, "");
}

TEST_F(SettingsFileTest, AnIncompleteFileKeepsWhatItHolds) {
    // In the DOS code page ä is a single byte, so the size below counts characters.
    const std::string incomplete{"StPL32.txt unvollständig - fehlende Einstellungen mit Standardwerten"_dos};
    ASSERT_LE(incomplete.size(), 77u);
    // Five of the thirteen items. hideProgress is the sixth and articleNumberSearch the ninth, so
    // both come from the defaults.
    dir.write("StPL32.txt", "\"X:\\\",\"\",\"\",100,\"\"\r\n");
    Settings settings = load();
    EXPECT_EQ(notice, incomplete);
    EXPECT_EQ(settings.sourcePath, "X:\\");
    EXPECT_EQ(settings.linesPerPage, 100.0f);
    EXPECT_EQ(settings.hideProgress, "N");
    EXPECT_EQ(settings.articleNumberSearch, "J");

    // An empty file counts as incomplete, not as missing, and gets the other notice.
    dir.write("StPL32.txt", "");
    settings = load();
    EXPECT_EQ(notice, incomplete);
    EXPECT_EQ(settings.sourcePath, "./");
}

TEST_F(SettingsFileTest, TheWholeNumberIsRoundedAndHeldIn16Bits) {
    struct Case {
        const char* written;
        std::int16_t read;
    };
    // Halves go to the even neighbour, so 2.5 becomes 2 but 3.5 becomes 4. Numbers beyond 16 bits
    // stop at the nearest limit instead of wrapping around, and a text that is no number gives 0.
    const Case cases[] = {{"2.5", 2}, {"3.5", 4}, {"-7", -7}, {"40000", 32767}, {"-99999", -32768}, {"x", 0}};
    for (const auto& c : cases) {
        // Ten items stand before the written one, which makes it the eleventh, reserved11.
        dir.write("StPL32.txt",
                   std::string("\"\",\"\",\"\",60,\"\",\"\",\"\",\"\",\"\",\"\",") + c.written + ",\"\",\"\"");
        EXPECT_EQ(load().reserved11, c.read) << c.written;
    }
}

TEST_F(SettingsFileTest, TheFileIsFoundAndReplacedInAnyLetterCase) {
    dir.write("stpl32.TXT", unusualFile);
    Settings settings = load();
    EXPECT_EQ(notice, "");
    EXPECT_EQ(settings.printerDevice, "LPT1");
    settings.reportHeader = "neu";
    saveSettings(dir.path, settings);
    // Where letter case matters in file names, saving under the program's own spelling would leave
    // two files. None of that name shows that the existing file was replaced.
    EXPECT_FALSE(std::filesystem::exists(dir.file("StPL32.txt")));
    EXPECT_EQ(load().reportHeader, "neu");
}

TEST_F(SettingsFileTest, SavingCreatesTheFileAsTheProgramSpellsIt) {
    saveSettings(dir.path, Settings{});
    // The lines per page are a float but are written as plain 60, and numbers go without quotes.
    EXPECT_EQ(dir.read("StPL32.txt"), "\"./\",\"\",\"\",60,\"\",\"N\",\"\",\"\",\"J\",\"\",0,\"\",\"\"\r\n");
}

TEST_F(SettingsFileTest, AQuoteInATextCannotShiftTheItemsAfterIt) {
    Settings settings;
    settings.reportHeader = "Firma \"Meier\", Abt. 3";
    settings.printerDevice = "LPT2";
    saveSettings(dir.path, settings);
    // Quotes inside a text are doubled. A single one would end the text after "Firma ", and the
    // comma before "Abt. 3" would then start a new item and push LPT2 out of its place.
    EXPECT_EQ(dir.read("StPL32.txt"),
              "\"./\",\"\",\"\",60,\"\",\"N\",\"\",\"Firma \"\"Meier\"\", Abt. 3\",\"J\",\"\",0,\"\",\"LPT2\"\r\n");
    const Settings loaded = load();
    EXPECT_EQ(notice, "");
    EXPECT_EQ(loaded.reportHeader, "Firma \"Meier\", Abt. 3");
    EXPECT_EQ(loaded.articleNumberSearch, "J");
    EXPECT_EQ(loaded.printerDevice, "LPT2");
}

TEST_F(SettingsFileTest, AFailingSaveIsAFileFailure) {
    try {
        // Saving does not create the directory; the failure has to reach the caller as an
        // exception.
        saveSettings(dir.file("gone"), Settings{});
        FAIL() << "saved into a missing directory";
    } catch (const FileFailure& failure) {
        EXPECT_STREQ(failure.what(), "Pfad nicht gefunden");
    }
}

}  // namespace
