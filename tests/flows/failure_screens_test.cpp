// A failure on each screen that writes or reads a file, met on a full disk
// or with a file that is no regular file: the two failure lines and the key
// wait stand on the screen where they can be read, nothing scrolls away,
// and the status bar shows the file and the reason whole.

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>

#include "app/main_menu.h"
#include "articles/stocked_article.h"
#include "console/text_ops.h"
#include "platform/codepage.h"
#include "platform/keys.h"
#include "platform/script_terminal.h"
#include "support/article_store.h"
#include "support/eagle_export.h"
#include "support/full_disk.h"
#include "support/screen_text.h"
#include "support/temp_dir.h"

namespace fs = std::filesystem;

namespace {

constexpr std::string_view settingsLine =
    "\"EAGLE/\",\"\",\"\",60,\"\",\"J\",\"\",\"Werkstatt\",\"J\",\"\",0,\"\",\"\"\r\n";

void write(const fs::path& path, std::string_view bytes) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

std::string read(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<ArticleRecord> someArticles(int count) {
    std::vector<ArticleRecord> records;
    for (int n = 1; n <= count; ++n)
        records.push_back(stockedArticle({.articleNumber = std::to_string(1000 + n), .package1 = "0805",
                                          .value1 = std::to_string(n) + "k", .quantity = 50}));
    return records;
}

std::string fileOf(const std::vector<ArticleRecord>& records) {
    std::string bytes;
    for (const ArticleRecord& record : records) bytes += storedBytes(record);
    return bytes;
}

// Every file of a directory with its bytes (the disk's filler left out).
std::map<std::string, std::string> filesIn(const fs::path& directory) {
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(directory))
        if (entry.is_regular_file() && entry.path().filename() != ".filler")
            files[entry.path().lexically_relative(directory).string()] = read(entry.path());
    return files;
}

// The files that differ between two looks at a directory: changed, added
// with bytes in them, or removed. A file added empty holds nothing torn.
std::vector<std::string> changedFiles(const std::map<std::string, std::string>& before,
                                      const std::map<std::string, std::string>& after) {
    std::vector<std::string> changed;
    for (const auto& [name, bytes] : after) {
        const auto old = before.find(name);
        if (old == before.end() ? !bytes.empty() : old->second != bytes) changed.push_back(name);
    }
    for (const auto& [name, bytes] : before)
        if (!after.contains(name)) changed.push_back(name);
    return changed;
}

struct ScreenCase {
    const char* what;
    std::function<void(const fs::path&)> prepare;  // the files on the disk
    std::vector<std::string> keysBefore;           // texts typed and extended keys, up to the failing operation
    std::function<void(const fs::path&)> beforeFailure;  // done as that key comes, before the disk is filled
    std::string lastKeys;
};

// What the case's program showed while it waited after the failure: the 25
// rows, the reason of a full disk, then the files the failing operation
// changed. A program that hangs is ended after 20 seconds: no rows come back.
std::vector<std::string> runOnFullDisk(const ScreenCase& c) {
    TempDir dir;
    return onSmallDisk(dir.file("disk"), 2 << 20, [&](const FullDisk& disk) {
        ::alarm(20);  // a program that hangs (on a FIFO) ends here, and the test says so
        const fs::path work = disk.directory;
        write(work / "StPL32.txt", settingsLine);
        c.prepare(work);
        ScriptTerminal terminal;
        Program program(terminal, fixedClock(2006, 6, 24, 14, 30, 5), work);
        std::map<std::string, std::string> before;
        for (const std::string& keys : c.keysBefore) {
            if (keys::isExtended(keys)) terminal.press(keys);
            else terminal.type(keys);
        }
        terminal.check([&] {
            if (c.beforeFailure) c.beforeFailure(work);
            before = filesIn(work);
            disk.fill(0);
        });
        terminal.type(c.lastKeys);
        terminal.idle();  // the wait's first look finds no key, so the blinking line is drawn
        std::vector<std::string> seen;
        terminal.check([&] {
            for (int row = 1; row <= screenRows; ++row) seen.push_back(screenRow(terminal.lastFrame(), row));
            seen.push_back(disk.reasonWhenFull());
        });
        terminal.type(" ");
        try {
            startUp(program);
        } catch (const ScriptExhausted&) {
        }
        for (const std::string& name : changedFiles(before, filesIn(work))) seen.push_back(name);
        return seen;
    });
}

const std::string firstLine = std::string(" Es kann laut Pfadangabe, in Programm Einstellungen, keine mögliche"_dos);

TEST(FailureScreens, TheLinesStandAboveTheStatusBarAndTheBarNamesTheFileAndTheReason) {
    const auto articles = [](const fs::path& work) { write(work / "StArti32.txt", fileOf(someArticles(5))); };
    const auto oldFiles = [&](const fs::path& work, std::initializer_list<const char*> names) {
        articles(work);
        for (const char* name : names) write(work / name, "the last run's\r\n");
    };
    struct Expected {
        int titleRow;
        std::string title;  // a row of the screen that must not have moved
        int firstRow;       // where the failure lines begin
        std::string file;   // what the status bar names, before ": " and the reason
        std::string reason; // "" for the full disk's
    };
    const std::pair<ScreenCase, Expected> cases[] = {
        {{"stock movement, the journal on a full disk", articles, {"z1003\r5\r\r\r"}, {}, "d"},
         {1, "  Artikel  Zu/Ab-Gang", 22, "StJourn.txt", ""}},
        {{"entry form, an append on a full disk",
          [](const fs::path& work) { write(work / "StArti32.txt", fileOf(someArticles(2048))); },  // 129 pages
          {"a\r\r" "\r\r" "10k", keys::f1}, {}, "j"},  // a new article, its first value typed, saved
         {1, std::string("          Artikel aufnehmen / ändern"_dos), 22, "StArti32.txt", ""}},
        {{"search, the article file turned into a FIFO", articles, {"a"},
          [](const fs::path& work) {
              fs::remove(work / "StArti32.txt");
              ::mkfifo((work / "StArti32.txt").c_str(), 0644);
          },
          "sV\r"},
         {1, "  Artikel  Suchen", 5, "StArti32.txt", "ist keine normale Datei"}},
        {{"print files on a full disk",
          [&](const fs::path& work) { oldFiles(work, {"ArtiDru1.txt", "ArtiDru2.txt", "ArtiDru3.txt", "Ansi.TXT"}); },
          {"ad"}, {}, "j"},
         {3, "      Aus der Arikel-Datei werden 3 zur Ausgabe stehende Artikeldateien", 11, "ARTIKEL3.DAT", ""}},
        {{"settings on a full disk", articles, {"p\r\r"}, {}, "\r"},
         // Row 16 held the editing hint: none of it runs on behind the second line.
         {2, std::string("    Bei Betätigung von RETURN ohne Eingabe, bleibt der alte Wert erhalten."_dos), 15, "StPL32.txt", ""}},
        {{"bill of materials on a full disk",
          [&](const fs::path& work) {
              oldFiles(work, {"EAGLE/netz_1.TXT", "EAGLE/netz_2.TXT", "EAGLE/netz_3.TXT", "EAGLE/netz_4.TXT", "Ansi.TXT"});
              write(work / "EAGLE/netz.txt", eagleExport(boardHeader, {boardLine("R1", "1k", "0805")}));
          },
          {"snetz\r2\r"}, {}, " "},
         {2, "      Quellendatei: EAGLE/netz.txt                              Bauteile:  1", 22, "EAGLE/netz_1.TXT", ""}},
        {{"bill of materials, the part list a FIFO",
          [&](const fs::path& work) {
              articles(work);
              write(work / "EAGLE/other.txt", "");  // the listing shows regular files only
              ::mkfifo((work / "EAGLE/netz.txt").c_str(), 0644);
          },
          {"s"}, {}, "netz\r"},
         {2, "      Quellendatei: EAGLE/netz.txt", 3, "EAGLE/netz.txt", "ist keine normale Datei"}},
    };
    for (const auto& [c, expected] : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<std::string> seen = runOnFullDisk(c);
        ASSERT_GT(seen.size(), 25u) << seen.front();
        auto row = [&](int number) { return trimBlanks(seen[static_cast<std::size_t>(number - 1)], Trim::Right); };
        EXPECT_EQ(row(expected.titleRow), expected.title);
        EXPECT_EQ(row(expected.firstRow), firstLine);
        EXPECT_EQ(row(expected.firstRow + 1), " Quelldatei gefunden werden.");
        EXPECT_EQ(row(expected.firstRow + 2), " Weiter mit Taste ...");
        const std::string reason = expected.reason.empty() ? seen[25] : expected.reason;
        EXPECT_EQ(row(25), "   " + expected.file + ": " + reason);
        EXPECT_EQ(std::vector<std::string>(seen.begin() + 26, seen.end()), std::vector<std::string>{})
            << "files the failing operation changed";
    }
}

}  // namespace
