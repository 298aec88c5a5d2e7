// The entry form and the stock movement writing on a full disk: the article
// file keeps whole records only, the journal ends where it ended, and the
// failure names the file.

#include <gtest/gtest.h>

#include <fstream>

#include "articles/stocked_article.h"
#include "flows/article_flow_fixture.h"
#include "support/full_disk.h"

namespace fs = std::filesystem;

namespace {

std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeFile(const fs::path& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

struct Saved {
    std::string status;  // the status bar at the wait after the failure
    std::string articles;
    std::string journal;
};

// Runs the keys from start-up in workDir until the program waits for more.
Saved drive(const fs::path& workDir, const std::function<void(ScriptTerminal&)>& keys) {
    ScriptTerminal terminal;
    Program program{terminal, fixedClock(2006, 6, 24, 14, 30, 5), workDir};
    keys(terminal);
    Saved saved;
    terminal.check([&] { saved.status = screenLine(terminal.lastFrame(), 25); });
    try {
        startUp(program);
    } catch (const ScriptExhausted&) {
    }
    saved.articles = readFile(workDir / "StArti32.txt");
    saved.journal = fs::exists(workDir / "StJourn.txt") ? readFile(workDir / "StJourn.txt") : "";
    return saved;
}

std::string fifteenRecords() {
    std::string bytes;
    for (int n = 1; n <= 15; ++n) bytes += storedBytes(fullArticle(std::to_string(1000 + n)));
    return bytes;
}

TEST(FullDiskSave, AnAppendThatDoesNotFitLeavesTheWholeRecords) {
    const TempDir dir;
    const std::vector<std::string> seen = onSmallDisk(dir.file("disk"), 64 * 1024, [](const FullDisk& disk) {
        // The 16th record begins at 3870 and reaches into a page the disk no longer has.
        writeFile(disk.directory / "StArti32.txt", fifteenRecords());
        disk.fill(0);
        const Saved saved = drive(disk.directory, [](ScriptTerminal& terminal) {
            terminal.type("a\r\r\r\r1k\r");
            terminal.press(keys::f1);
            terminal.type("j");
        });
        return std::vector<std::string>{saved.status, disk.reasonWhenFull(), saved.articles};
    });
    ASSERT_EQ(seen.size(), 3u) << seen.front();
    EXPECT_NE(seen[0].find("StArti32.txt"), std::string::npos) << seen[0];
    EXPECT_NE(seen[0].find(seen[1]), std::string::npos) << seen[0];
    EXPECT_EQ(seen[2], fifteenRecords());
}

TEST(FullDiskSave, ABookingWhoseJournalLineDoesNotFitChangesNothing) {
    // The journal ends 20 bytes before a page end: the new line is cut off there.
    const std::string oldJournal = std::string(4074, 'x') + "\r\n";
    const TempDir dir;
    const std::vector<std::string> seen = onSmallDisk(dir.file("disk"), 64 * 1024, [&](const FullDisk& disk) {
        writeFile(disk.directory / "StArti32.txt", fifteenRecords());
        writeFile(disk.directory / "StJourn.txt", oldJournal);
        disk.fill(0);
        const Saved saved = drive(disk.directory, [](ScriptTerminal& terminal) { terminal.type("z1001\r5\r\r\rj"); });
        return std::vector<std::string>{saved.status, disk.reasonWhenFull(), saved.articles, saved.journal};
    });
    ASSERT_EQ(seen.size(), 4u) << seen.front();
    EXPECT_NE(seen[0].find("StJourn.txt"), std::string::npos) << seen[0];
    EXPECT_NE(seen[0].find(seen[1]), std::string::npos) << seen[0];
    EXPECT_EQ(seen[2], fifteenRecords());
    EXPECT_EQ(seen[3], oldJournal);
}

}  // namespace
