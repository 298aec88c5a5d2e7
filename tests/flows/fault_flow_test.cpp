// Faults tried from the main menu: missing, unreadable and damaged inputs, a
// list that cannot be created, a full disk while the lists and the settings
// are written. Each ends in the failure lines with the file and the reason
// on the status bar, and in the main menu; the article file, the settings
// file and the lists of the last good run stay byte for byte as they were.

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <random>

#include "app/main_menu.h"
#include "bom/report_fixture.h"
#include "platform/codepage.h"
#include "platform/script_terminal.h"
#include "support/article_store.h"
#include "support/eagle_export.h"
#include "support/full_disk.h"
#include "support/screen_text.h"
#include "support/temp_dir.h"

namespace fs = std::filesystem;

namespace {

// Runs the whole program against a scripted terminal and compares the screens it shows and the
// files it leaves with what each fault should give. drive answers whichever screen is up and sums
// the run up in an Outcome; Snapshot holds a directory's files from before a run and compares them
// after it. Most damage tests set up a good state, break one input or take away one right, take
// the snapshot and then drive the menu, so the order of these steps decides what counts as
// unchanged. The full-disk tests gather their results as strings and check them after the small
// disk is done with.
constexpr std::string_view settingsLine =
    "\"EAGLE/\",\"\",\"\",60,\"\",\"J\",\"\",\"Werkstatt\",\"J\",\"\",0,\"\",\"\"\r\n";

// The defaults describe a run in which nothing was seen, so a program that stops before any known
// screen gives 0 failures and empty texts rather than stale values.
struct Outcome {
    int failures = 0;
    bool finished = false;      // "Stückliste erstellt" came
    bool askedFactor = false;
    std::string statusAtFailure;  // row 25 while the failure waited for its key
    std::string lastRow10;        // the main menu's row 10 at the end
};

// The program from start-up in workDir: the menu key once, every question
// of the run or the settings screen answered, the failure or the end
// acknowledged, and the main menu that follows is where it stops.
Outcome drive(const fs::path& workDir, char menuKey, const std::string& listName = "NETZ",
              const std::string& factor = "2") {
    ScriptTerminal terminal;
    Program program(terminal, fixedClock(2006, 6, 24, 14, 30, 5), workDir);
    Outcome outcome;
    bool started = false;
    // A std::function and not a plain auto lambda, because the body has to name itself: after each
    // answer it queues itself again for the next wait. When it returns early nothing more is
    // queued, the script runs out, and ScriptExhausted ends startUp.
    std::function<void()> respond = [&] {
        const Frame& frame = terminal.lastFrame();
        const int row = terminal.lastCursor().row;
        const std::string atCursor = screenLine(frame, row);
        // The failure is recognised by the row above the cursor, its last line of text. The status
        // is copied before the key is typed, since the key takes the program on to the next
        // screen.
        if (screenLine(frame, row - 1).starts_with(" Quelldatei gefunden werden.")) {
            ++outcome.failures;
            outcome.statusAtFailure = screenLine(frame, 25);
            terminal.type(" ");
        } else if (screenLine(frame, 23).find("Stückliste erstellt"_dos) != std::string::npos) {
            outcome.finished = true;
            terminal.type(" ");
        } else if (screenLine(frame, 10).find("tückliste(n) erstellen"_dos) != std::string::npos) {
            // Overwritten at each visit to the menu, so the value left at the end is that of the
            // last one.
            outcome.lastRow10 = screenLine(frame, 10);
            // Without this stop the menu key would be typed again on the return to the menu and
            // the run would repeat without end.
            if (started) return;
            started = true;
            terminal.type(std::string(1, menuKey));
        } else if (atCursor.find("Quell-Datei ->") != std::string::npos) {
            terminal.type(listName + "\r");
        } else if (atCursor.find("Bestell-Faktor ?") != std::string::npos) {
            outcome.askedFactor = true;
            terminal.type(factor + "\r");
        } else if (atCursor.find("Value eingeben ?") != std::string::npos ||
                   screenLine(frame, 2).find("RETURN ohne Eingabe") != std::string::npos) {
            terminal.press(keys::enter);  // a missing value; every question of the settings screen
        } else {
            return;
        }
        // Queued after the answer, so the next look at the screen comes once the typed keys have
        // been taken.
        terminal.check(respond);
    };
    terminal.check(respond);
    // Running out of script is the normal end here: the program is still waiting in the main menu
    // when the keys are used up.
    try {
        startUp(program);
    } catch (const ScriptExhausted&) {
    }
    return outcome;
}

// A file that can't be opened reads as an empty string, so a vanished file shows up as a
// difference in bytes unless it was empty before.
std::string read(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void write(const fs::path& path, std::string_view bytes) {
    fs::create_directories(path.parent_path());
    // The temporary stream closes at the end of the statement, so the bytes are handed to the file
    // before the next step. An existing file is replaced, not appended to.
    std::ofstream(path, std::ios::binary) << bytes;
}

// The value of R2 tells two runs apart: earlierRun uses 22k and the later source 10k, so lists
// built from the new values would not pass for the old ones.
std::string netzList(std::string_view secondValue = "10k") {
    return eagleExport(boardHeader, {boardLine("R1", "1k", "0805"), boardLine("R2", secondValue, "0805"),
                                     boardLine("C1", "100n", "0805")});
}

// The files a failing run must leave alone, as they stood before it.
struct Snapshot {
    // Reads the contents at once, so it must be built after the inputs are prepared and before the
    // run under test.
    explicit Snapshot(const fs::path& workDir) : dir(workDir) {
        for (const auto& entry : fs::recursive_directory_iterator(dir))
            if (entry.is_regular_file()) files.emplace_back(entry.path(), read(entry.path()));
    }
    // Every file as it was, and no file more.
    void expectUnchanged() const {
        std::size_t now = 0;
        for (const auto& entry : fs::recursive_directory_iterator(dir))
            if (entry.is_regular_file() && entry.path().filename() != ".filler") ++now;
        // The count finds added files and the loop finds changed ones. A renamed file keeps the
        // count, but its old path then reads as empty.
        EXPECT_EQ(now, files.size()) << "files were added or removed in " << dir;
        for (const auto& [path, bytes] : files) EXPECT_EQ(read(path), bytes) << path;
    }
    fs::path dir;
    std::vector<std::pair<fs::path, std::string>> files;
};

struct FaultFlowTest : ::testing::Test {
    TempDir dir;
    void SetUp() override {
        // The starting state of each test: settings that point to EAGLE/ and one article, R-1K,
        // whose value and package match R1 of netzList.
        dir.write("StPL32.txt", settingsLine);
        storeArticles(dir, {testArticle("R-1K", "0805", "1k", "Widerstand 1k", "Reichelt", "1K 0805", 0.1f, 0.02f)});
    }
    // The lists of an earlier good run of NETZ.
    void earlierRun() {
        dir.write("EAGLE/netz.txt", netzList("22k"));
        // A failed ASSERT returns from this helper alone; the calling test carries on.
        ASSERT_TRUE(drive(dir.path, 's').finished);
        ASSERT_TRUE(dir.exists("EAGLE/NETZ_3.TXT"));
    }
};

const std::string menuRow10 = std::string("       Stückliste(n) erstellen"_dos);

struct SourceCase {
    const char* what;
    std::string sourcePath;
    std::function<void(const TempDir&)> prepare;
    std::string status;
};

TEST_F(FaultFlowTest, SourceDirectoryMissingUnreadableOrWithoutPartLists) {
    const SourceCase cases[] = {
        {"missing", "NONE/", [](const TempDir&) {}, "   NONE: Pfad nicht gefunden"},
        {"without part lists", "EAGLE/", [](const TempDir& d) { d.write("EAGLE/board.brd", "x"); },
         "   EAGLE/*.TXT: Datei nicht gefunden"},
        {"unreadable", "EAGLE/",
         [](const TempDir& d) {
             // The file goes in first, because a directory with mode 0 takes no new entries.
             d.write("EAGLE/netz.txt", netzList());
             ::chmod(d.file("EAGLE").c_str(), 0);
         },
         "   EAGLE: keine Leseberechtigung"},
    };
    for (const SourceCase& c : cases) {
        SCOPED_TRACE(c.what);
        if (std::string(c.what) == "unreadable" && ::geteuid() == 0) continue;  // root reads every directory
        // A directory of its own for each case, without the article file that SetUp stores, so the
        // check below can tell whether the failing run created one.
        TempDir work;
        work.write("StPL32.txt", "\"" + c.sourcePath + "\",\"\",\"\",60,\"\",\"J\",\"\",\"\",\"J\",\"\",0,\"\",\"\"\r\n");
        c.prepare(work);
        // The rights are put back right after the run, since a directory with mode 0 can't be
        // listed or emptied. In the first case there is no EAGLE, and the failing chmod is
        // ignored.
        const Outcome outcome = drive(work.path, 's');
        ::chmod(work.file("EAGLE").c_str(), 0755);
        EXPECT_EQ(outcome.failures, 1);
        EXPECT_EQ(outcome.statusAtFailure, c.status);
        EXPECT_EQ(outcome.lastRow10, menuRow10);
        EXPECT_EQ(work.read("StPL32.txt").front(), '"');
        EXPECT_FALSE(work.exists("StArti32.txt"));
    }
}

struct PartListCase {
    const char* what;
    std::string bytes;
    std::string status;  // "" for a run that finishes
};

TEST_F(FaultFlowTest, DamagedPartListsFailWithTheReasonOrAreReadUpToTheLimit) {
    earlierRun();
    // A fixed seed gives the same junk in every run, so a failure can be repeated.
    std::mt19937 random(7);
    std::string junk(4096, '\0');
    for (char& c : junk) c = static_cast<char>(random());
    std::vector<std::string> many;
    for (int i = 1; i <= 2000; ++i) many.push_back(boardLine("R" + std::to_string(i), std::to_string(i) + "k", "0805"));
    const std::string noLibrary =
        eagleExport("Part     Value          Package      Position (mil) Orientation", {boardLine("R1", "1k", "0805")});
    // The two long lines lie on either side of the 4 MB limit: 3 << 20 is 3145728 bytes and is
    // read until the data ends, 10 << 20 is 10485760 and is refused for its size.
    const PartListCase cases[] = {
        {"binary junk", junk, "   EAGLE/netz.txt: Eingabe nach Dateiende"},
        {"empty", "", "   EAGLE/netz.txt: Eingabe nach Dateiende"},
        {"one line of 3 MB", "Exported " + std::string(3 << 20, 'x'), "   EAGLE/netz.txt: Eingabe nach Dateiende"},
        {"10 MB", "Exported " + std::string(10 << 20, 'x'), std::string("   EAGLE/netz.txt: größer als 4 MB, wird nicht gelesen"_dos)},
        {"a header without Library", noLibrary, std::string("   EAGLE/netz.txt: Unzulässiger Funktionsaufruf"_dos)},
        {"2000 parts", eagleExport(boardHeader, many), ""},
    };
    for (const PartListCase& c : cases) {
        SCOPED_TRACE(c.what);
        dir.write("EAGLE/netz.txt", c.bytes);
        // Taken after the damaged list is written, so that file too has to survive the run as it
        // is.
        const Snapshot before(dir.path);
        const Outcome outcome = drive(dir.path, 's');
        EXPECT_EQ(outcome.lastRow10, menuRow10);
        if (!c.status.empty()) {
            EXPECT_EQ(outcome.failures, 1);
            EXPECT_EQ(outcome.statusAtFailure, c.status);
            EXPECT_FALSE(outcome.askedFactor);
            before.expectUnchanged();
        } else {
            EXPECT_TRUE(outcome.finished);
            const std::string placement = dir.read("EAGLE/NETZ_1.TXT");
            // Of the 2000 parts R1 to R2000, the first 1900 are kept and the rest dropped without
            // a failure. The spaces around the name keep a longer or shorter one from matching.
            EXPECT_NE(placement.find("       R1900 "), std::string::npos);
            EXPECT_EQ(placement.find("       R1901 "), std::string::npos);
        }
    }
}

TEST_F(FaultFlowTest, AListThatCannotBeCreatedFailsBeforeTheRunAsksAnything) {
    earlierRun();
    dir.write("EAGLE/netz.txt", netzList());
    // The list of the earlier run has to go first, as a directory can't be created over a file.
    fs::remove(dir.file("EAGLE/NETZ_2.TXT"));
    fs::create_directory(dir.file("EAGLE/NETZ_2.TXT"));
    const Snapshot before(dir.path);
    const Outcome outcome = drive(dir.path, 's');
    EXPECT_EQ(outcome.failures, 1);
    EXPECT_EQ(outcome.statusAtFailure, "   EAGLE/NETZ_2.TXT: ist ein Verzeichnis");
    EXPECT_FALSE(outcome.askedFactor);
    // NETZ_1.TXT comes before the blocked list, so this also shows that it was not rewritten
    // before the failure.
    before.expectUnchanged();

    if (::geteuid() == 0) GTEST_SKIP() << "root may write into a read-only directory";
    fs::remove(dir.file("EAGLE/NETZ_2.TXT"));
    // Mode 0555 still lets the source be found and read, but no entry can be created, renamed or
    // removed. The run is refused at the first list, although NETZ_1.TXT already exists.
    ASSERT_EQ(::chmod(dir.file("EAGLE").c_str(), 0555), 0);
    const Snapshot readOnly(dir.path);
    const Outcome refused = drive(dir.path, 's');
    ::chmod(dir.file("EAGLE").c_str(), 0755);
    EXPECT_EQ(refused.statusAtFailure, "   EAGLE/NETZ_1.TXT: keine Schreibberechtigung");
    readOnly.expectUnchanged();
}

TEST_F(FaultFlowTest, ArticleFileThatIsADirectoryOrReadOnlyFailsAndOneWithAPartialTailIsRead) {
    earlierRun();
    dir.write("EAGLE/netz.txt", netzList());

    // A partial tail: the whole records are looked up, the file stays as it was.
    const std::string articles = dir.read("StArti32.txt") + std::string(100, 'x');
    // The 100 extra bytes are less than one record: 15 records take 3870 bytes, which makes 258
    // each.
    dir.write("StArti32.txt", articles);
    const Outcome tail = drive(dir.path, 's');
    EXPECT_TRUE(tail.finished);
    EXPECT_EQ(dir.read("StArti32.txt"), articles);
    EXPECT_NE(dir.read("EAGLE/NETZ_1.TXT").find("R-1K"), std::string::npos);

    // Taken after the tail run, so it holds that run's new lists and the article file with its
    // tail.
    const Snapshot before(dir.path);
    fs::rename(dir.file("StArti32.txt"), dir.file("articles.keep"));
    fs::create_directory(dir.file("StArti32.txt"));
    const Outcome directory = drive(dir.path, 's');
    // The directory is removed and the file renamed back before the comparison, which looks for
    // each file under its old path. fs::remove throws if the directory is not empty.
    fs::remove(dir.file("StArti32.txt"));
    fs::rename(dir.file("articles.keep"), dir.file("StArti32.txt"));
    EXPECT_EQ(directory.failures, 1);
    EXPECT_EQ(directory.statusAtFailure, "   StArti32.txt: ist ein Verzeichnis");
    before.expectUnchanged();

    if (::geteuid() == 0) GTEST_SKIP() << "root may write a read-only file";
    ASSERT_EQ(::chmod(dir.file("StArti32.txt").c_str(), 0444), 0);
    const Outcome readOnly = drive(dir.path, 's');
    // The lists only look articles up, yet the run is expected to stop when the article file can't
    // be written.
    EXPECT_EQ(readOnly.statusAtFailure, "   StArti32.txt: keine Schreibberechtigung");
    before.expectUnchanged();
}

// The settings file as the start finds it: the program starts in every case,
// says what it found, and leaves the file as it was.
TEST_F(FaultFlowTest, SettingsFileMissingEmptyBinaryOrShortStartsAndStaysAsItWas) {
    std::mt19937 random(11);
    std::string binary(300, '\0');
    for (char& c : binary) c = static_cast<char>(random());
    // One item fewer than settingsLine. The eighth, Werkstatt, is present and must still be taken
    // over.
    const std::string twelve = "\"EAGLE/\",\"\",\"\",60,\"\",\"J\",\"\",\"Werkstatt\",\"J\",\"\",0,\"\"\r\n";
    struct Case {
        const char* what;
        // nullopt means no file at all, an empty string a file of zero bytes.
        std::optional<std::string> file;
        std::string notice;
    };
    const Case cases[] = {
        {"missing", std::nullopt, "StPL32.txt fehlt - Programm startet mit Standardeinstellungen"},
        {"empty", "", std::string("StPL32.txt unvollständig - fehlende Einstellungen mit Standardwerten"_dos)},
        {"twelve items", twelve, std::string("StPL32.txt unvollständig - fehlende Einstellungen mit Standardwerten"_dos)},
        {"binary", binary, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir work;
        if (c.file) work.write("StPL32.txt", *c.file);
        ScriptTerminal terminal;
        Program program(terminal, fixedClock(2006, 6, 24), work.path);
        std::string status;
        // Queued before the key, so it reads the status bar at the first wait. The e then ends the
        // program, which is why startUp needs no catch for ScriptExhausted here.
        terminal.check([&] { status = screenLine(terminal.lastFrame(), 25); });
        terminal.type("e");
        startUp(program);
        // An empty notice leaves the status bar unchecked, as for the binary file.
        if (!c.notice.empty()) {
            EXPECT_EQ(status, "   " + c.notice);
        }
        EXPECT_EQ(work.exists("StPL32.txt"), c.file.has_value());
        if (c.file) {
            EXPECT_EQ(work.read("StPL32.txt"), *c.file);
        }
        if (std::string(c.what) == "twelve items") {
            EXPECT_EQ(program.settings.reportHeader, "Werkstatt");
        }
    }
}

// A disk that is full when the lists are written and converted: the failure
// names the list that did not fit; the lists of the last run and Ansi.TXT
// stay as they were, and nothing is left beside them.
TEST_F(FaultFlowTest, FullDiskWhileTheListsAreWrittenLeavesTheLastRunsLists) {
    const std::vector<std::string> seen = onSmallDisk(dir.file("disk"), 256 * 1024, [&](const FullDisk& disk) {
        write(disk.directory / "StPL32.txt", settingsLine);
        write(disk.directory / "StArti32.txt", read(dir.file("StArti32.txt")));
        write(disk.directory / "EAGLE/netz.txt", netzList("22k"));
        // A single string fails the size check after the call, which then prints it as the reason.
        if (!drive(disk.directory, 's').finished) return std::vector<std::string>{"the first run failed"};
        write(disk.directory / "EAGLE/netz.txt", netzList());
        const Snapshot before(disk.directory);
        // Filled after the snapshot and the new source are in place, so both fit and the disk is
        // full only for the run under test.
        disk.fill(0);
        const Outcome outcome = drive(disk.directory, 's');
        // The order is fixed for the checks below: failures, status, reason, menu row, then one
        // entry for each file of the snapshot, then the names in EAGLE.
        std::vector<std::string> texts{std::to_string(outcome.failures), outcome.statusAtFailure,
                                       disk.reasonWhenFull(), outcome.lastRow10};
        for (const auto& [path, bytes] : before.files) texts.push_back(read(path) == bytes ? "" : path.string());
        for (const auto& entry : fs::directory_iterator(disk.directory / "EAGLE"))
            texts.push_back(entry.path().filename().string());
        return texts;
    });
    ASSERT_GE(seen.size(), 4u) << seen.front();
    EXPECT_EQ(seen[0], "1");
    EXPECT_EQ(seen[1], "   EAGLE/NETZ_1.TXT: " + seen[2]);
    EXPECT_EQ(seen[3], menuRow10);
    std::vector<std::string> changedOrListed(seen.begin() + 4, seen.end());
    // Unchanged files gave empty strings. With those gone, a changed file would stand out as a
    // full path among the plain names.
    std::erase(changedOrListed, "");
    // A directory is listed in no particular order, so the names are sorted before the comparison.
    std::sort(changedOrListed.begin(), changedOrListed.end());
    EXPECT_EQ(changedOrListed,
              (std::vector<std::string>{"NETZ_1.TXT", "NETZ_2.TXT", "NETZ_3.TXT", "NETZ_4.TXT", "netz.txt"}))
        << "every file as before, and no other file beside the lists";
}

TEST_F(FaultFlowTest, FullDiskWhileTheSettingsAreSavedKeepsTheOldFile) {
    const std::vector<std::string> seen = onSmallDisk(dir.file("disk"), 64 * 1024, [&](const FullDisk& disk) {
        write(disk.directory / "StPL32.txt", settingsLine);
        disk.fill(20);
        // In the settings screen drive answers each question with Enter alone, so the save is
        // reached without typing new values.
        const Outcome outcome = drive(disk.directory, 'p');
        // The fifth entry is the content of the settings file after the run; the names in the
        // directory follow from the sixth on.
        std::vector<std::string> texts{std::to_string(outcome.failures), outcome.statusAtFailure,
                                       disk.reasonWhenFull(), outcome.lastRow10, read(disk.directory / "StPL32.txt")};
        for (const auto& entry : fs::directory_iterator(disk.directory))
            if (entry.path().filename() != ".filler") texts.push_back(entry.path().filename().string());
        return texts;
    });
    ASSERT_GE(seen.size(), 5u) << seen.front();
    EXPECT_EQ(seen[0], "1") << seen[3];
    EXPECT_EQ(seen[1], "   StPL32.txt: " + seen[2]);
    EXPECT_EQ(seen[3], menuRow10);
    EXPECT_EQ(seen[4], settingsLine);
    // The settings file alone may remain, so a half-written copy left beside it would fail here.
    EXPECT_EQ(std::vector<std::string>(seen.begin() + 5, seen.end()), std::vector<std::string>{"StPL32.txt"});
}

}  // namespace
