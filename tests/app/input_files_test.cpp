// Every file the batch commands read must be a regular file of a sane
// size: a FIFO, a device or a directory in its place is named with a German
// reason at once (no hang, no endless read, no "empty" file), and nothing
// is written.

#include <gmock/gmock.h>

#include <sys/stat.h>

#include <filesystem>

#include "app/batch_fixture.h"
#include "platform/codepage.h"
#include "support/time_limit.h"

namespace fs = std::filesystem;

namespace {

// Gives each test a stock of one article, number 1001, that fits the value and package of R1. R2
// has no value of its own in the part list, so a values file can supply one.
struct InputFilesTest : BatchTest {
    std::vector<ArticleRecord> records{
        stockedArticle({.articleNumber = "1001", .package1 = "0207/10", .value1 = "10k", .quantity = 10}),
    };

    // Also called by hand after each case of the first test, so it has to restore the article file
    // and the part list whatever that case left in their place.
    void SetUp() override {
        BatchTest::SetUp();
        storeArticles(dir, records);
        partList("NETZ", {boardLine("R1", "10k", "0207/10"), boardLine("R2", "", "0207/10")});
    }

    // mkfifo fails when the name is taken, so the old file goes first; removing a name that does
    // not exist is no error. The ASSERT leaves only this helper, not the test that called it.
    void fifoAt(std::string_view name) const {
        fs::remove(dir.file(name));
        ASSERT_EQ(::mkfifo(dir.file(name).c_str(), 0644), 0);
    }
    // create_directory does not replace a regular file, hence the removal first.
    void directoryAt(std::string_view name) const {
        fs::remove(dir.file(name));
        fs::create_directory(dir.file(name));
    }
};

TEST_F(InputFilesTest, AFifoADeviceOrADirectoryInPlaceOfAnInputIsNamedAndNothingIsWritten) {
    struct Case {
        const char* what;
        std::function<void(InputFilesTest&)> prepare;
        std::vector<std::string> arguments;
        std::string message;
    };
    const Case cases[] = {
        {"part list FIFO", [](auto& t) { t.fifoAt("eagle/NETZ.txt"); }, {"liste", "NETZ"},
         "eagle/NETZ.txt: ist keine normale Datei"},
        {"part list directory", [](auto& t) { t.directoryAt("eagle/NETZ.txt"); }, {"abbuchen", "NETZ"},
         "eagle/NETZ.txt: ist ein Verzeichnis"},
        {"settings FIFO", [](auto& t) { t.fifoAt("StPL32.txt"); }, {"liste", "NETZ"},
         "StPL32.txt: ist keine normale Datei"},
        {"values FIFO", [](auto& t) { t.fifoAt("werte.txt"); }, {"abbuchen", "NETZ", "--werte", "werte.txt"},
         "werte.txt: ist keine normale Datei"},
        {"values device", [](auto&) {}, {"liste", "NETZ", "--werte", "/dev/zero"}, "/dev/zero: ist keine normale Datei"},
        {"article file FIFO, list", [](auto& t) { t.fifoAt("StArti32.txt"); }, {"liste", "NETZ"},
         "StArti32.txt: ist keine normale Datei"},
        {"article file FIFO, booking", [](auto& t) { t.fifoAt("StArti32.txt"); }, {"abbuchen", "NETZ"},
         "StArti32.txt: ist keine normale Datei"},
        {"article file directory", [](auto& t) { t.directoryAt("StArti32.txt"); }, {"abbuchen", "NETZ"},
         "StArti32.txt: ist ein Verzeichnis"},
        {"journal FIFO", [](auto& t) { t.fifoAt("StJourn.txt"); }, {"abbuchen", "NETZ"},
         "StJourn.txt: ist keine normale Datei"},
    };
    const std::string articles = dir.read("StArti32.txt");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.prepare(*this);
        // Status and error text come back as one string, such as "1 stueckliste: ...", so one
        // optional tells a hang from a finished run.
        const std::optional<std::string> seen = withinSeconds(10, [&] {
            const int status = run(c.arguments);
            return std::to_string(status) + " " + err;
        });
        ASSERT_TRUE(seen.has_value()) << "the command hung";
        // The blank after the digit keeps a status such as 10 from passing.
        EXPECT_THAT(*seen, ::testing::StartsWith("1 "));
        EXPECT_THAT(*seen, ::testing::HasSubstr("stueckliste: " + c.message + "\n"));
        EXPECT_FALSE(dir.exists("eagle/NETZ_1.TXT"));
        // Where the case put a FIFO or a directory here, reading it would block or fail, so the
        // bytes are compared only while it is still a regular file.
        if (fs::is_regular_file(dir.file("StArti32.txt"))) {
            EXPECT_EQ(dir.read("StArti32.txt"), articles);
        }
        // remove_all takes files, FIFOs and directories alike and accepts missing names, so one
        // list of removals serves every case.
        fs::remove_all(dir.file("eagle/NETZ.txt"));
        fs::remove_all(dir.file("StArti32.txt"));
        fs::remove_all(dir.file("StJourn.txt"));
        fs::remove_all(dir.file("werte.txt"));
        fs::remove_all(dir.file("StPL32.txt"));
        SetUp();
    }
}

TEST_F(InputFilesTest, APartListOrValuesFileOfMoreThanFourMegabytesIsRefused) {
    // The line has 7 bytes and 4 << 20 is 4194304, so 4194296 blanks and a final line break make
    // exactly the limit, which is accepted. The one extra line break in tooLong makes 4194305
    // bytes, which is refused.
    const std::string line = "R2=4k7\n";
    const std::string justFits = line + std::string((4 << 20) - line.size() - 1, ' ') + "\n";
    dir.write("werte.txt", justFits);
    EXPECT_EQ(run({"liste", "NETZ", "--werte", "werte.txt"}), 0) << err;

    const std::string tooLong = justFits + "\n";
    dir.write("werte.txt", tooLong);
    EXPECT_EQ(run({"liste", "NETZ", "--werte", "werte.txt"}), 1);
    EXPECT_EQ(err, "stueckliste: werte.txt: größer als 4 MB, wird nicht gelesen\n");

    // The padding alone is already over the limit, so the length of the export in front of it does
    // not matter.
    dir.write("eagle/NETZ.txt", eagleExport(boardHeader, {boardLine("R1", "10k", "0207/10")}) + tooLong);
    EXPECT_EQ(run({"liste", "NETZ"}), 1);
    EXPECT_EQ(err, "stueckliste: eagle/NETZ.txt: größer als 4 MB, wird nicht gelesen\n");
}

}  // namespace
