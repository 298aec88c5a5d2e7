// abbuchen beside other programs and on a full disk: parallel runs that add
// up exactly, a run that waits for the file and gives up, a journal block
// that does not fit, and putting a wrong run back.

#include <gmock/gmock.h>

#include <fcntl.h>

#include <fstream>

#include "app/batch_fixture.h"
#include "platform/codepage.h"
#include "support/full_disk.h"
#include "support/other_process.h"

namespace {

using ::testing::EndsWith;

// A board of parts R1 ... Rn, each its own article (value V1 ... Vn) with
// a stock of 1000, in workDir.
void prepareBoard(const std::filesystem::path& workDir, int parts, const std::string& oldJournal = "") {
    Settings settings;
    settings.sourcePath = "EAGLE/";
    saveSettings(workDir, settings);
    std::vector<std::string> lines;
    std::string articles;
    for (int n = 1; n <= parts; ++n) {
        const std::string number = std::to_string(n);
        lines.push_back(boardLine("R" + number, "V" + number, "0805"));
        articles += storedBytes(stockedArticle({.articleNumber = "A" + number, .package1 = "0805", .value1 = "V" + number,
                                                .quantity = 1000, .changeDate = "01.01.05"}));
    }
    std::filesystem::create_directories(workDir / "eagle");
    std::ofstream(workDir / "eagle" / "BOARD.txt", std::ios::binary) << eagleExport(boardHeader, lines);
    std::ofstream(workDir / "StArti32.txt", std::ios::binary) << articles;
    if (!oldJournal.empty()) std::ofstream(workDir / "StJourn.txt", std::ios::binary) << oldJournal;
}

std::string readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

struct BatchSharingTest : BatchTest {
    int runIn(const std::filesystem::path& workDir, const std::vector<std::string>& arguments) {
        const BatchParse parse = parseBatchCommand(arguments);
        if (!parse.command) throw std::invalid_argument(parse.refusal);
        std::ostringstream output, errors;
        const int status = runBatchCommand(*parse.command, workDir, fixedClock(2006, 6, 24, 14, 30, 5), output, errors);
        out = output.str();
        err = errors.str();
        return status;
    }
};

// Two processes booking the same articles over and over: every piece of
// every run is taken, none twice, and the journal has a line for each.
TEST_F(BatchSharingTest, ParallelRunsAddUpExactly) {
    constexpr int parts = 200, runsEach = 20;
    prepareBoard(dir.path, parts);
    const auto runs = [&] {
        for (int run = 0; run < runsEach; ++run)
            if (runIn(dir.path, {"abbuchen", "BOARD"}) != 0) throw std::runtime_error(err);
    };
    const pid_t first = startOtherProcess(runs);
    const pid_t second = startOtherProcess(runs);
    EXPECT_EQ(waitForOtherProcess(first), 0);
    EXPECT_EQ(waitForOtherProcess(second), 0);
    for (int n = 1; n <= parts; ++n) ASSERT_EQ(stored(n).quantity, 1000 - 2 * runsEach) << "record " << n;
    const std::string journal = dir.read("StJourn.txt");
    EXPECT_EQ(std::count(journal.begin(), journal.end(), '\n'), 2 * runsEach * parts);
}

// While another program holds the file, a run waits a few seconds, then
// gives up naming the file, and books nothing.
TEST_F(BatchSharingTest, ARunThatCannotHaveTheFileBooksNothing) {
    prepareBoard(dir.path, 3);
    const std::string before = dir.read("StArti32.txt");
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t holder = startOtherProcess([&] {
        const int fd = ::open(dir.file("StArti32.txt").c_str(), O_RDONLY);
        const FileLock lock = lockWholeFile(fd, LockMode::Shared, "StArti32.txt");
        (void)!::write(ready[1], "x", 1);
        ::sleep(static_cast<unsigned>(lockPatience.count() / 1000 + 2));
    });
    char byte;
    ASSERT_EQ(::read(ready[0], &byte, 1), 1);
    EXPECT_EQ(runIn(dir.path, {"abbuchen", "BOARD"}), 1);
    EXPECT_EQ(err, "stueckliste: StArti32.txt: wird gerade von einem anderen Programm benutzt\n");
    EXPECT_EQ(out, "");
    EXPECT_EQ(dir.read("StArti32.txt"), before);
    EXPECT_FALSE(dir.exists("StJourn.txt"));
    // A probe only reads: it shares the file with the other reader.
    EXPECT_EQ(runIn(dir.path, {"abbuchen", "BOARD", "--probe"}), 0) << err;
    ::kill(holder, SIGTERM);
    waitForOtherProcess(holder);
    ::close(ready[0]);
    ::close(ready[1]);
}

// A list run reads the article file under a shared lock: while a booking
// holds the file, it waits, and then reads the quantities the booking left.
TEST_F(BatchSharingTest, AListRunWaitsForABookingThatHoldsTheFile) {
    prepareBoard(dir.path, 3);
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t booking = startOtherProcess([&] {
        LockedArticleFile locked = openExistingArticleFile(dir.path, LockMode::Exclusive);
        (void)!::write(ready[1], "x", 1);
        ::usleep(300'000);
        ArticleRecord record;
        readArticle(locked.file, 1, record);
        record.quantity = 10;  // fewer than the list run needs: a shortfall
        writeArticle(locked.file, 1, record);
    });
    char byte;
    ASSERT_EQ(::read(ready[0], &byte, 1), 1);
    const auto start = std::chrono::steady_clock::now();
    ASSERT_EQ(runIn(dir.path, {"liste", "BOARD", "--faktor", "20"}), 0) << err;
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(200));
    EXPECT_EQ(waitForOtherProcess(booking), 0);
    EXPECT_THAT(dir.read("eagle/BOARD_4.TXT"), ::testing::HasSubstr("A1  "));
    ::close(ready[0]);
    ::close(ready[1]);
}

// The journal block does not fit: the journal is cut back to what it held,
// no record changes, and stdout says that nothing was booked.
TEST_F(BatchSharingTest, AJournalBlockThatDoesNotFitBooksNothing) {
    const std::string oldLine = "\"23.06.2006\",\"10:00:00\",1,\"A1\",1001,-1,1000,\"Zu- Abgang\"\r\n";
    const std::vector<std::string> seen = onSmallDisk(dir.file("disk"), 512 * 1024, [&](const FullDisk& disk) {
        prepareBoard(disk.directory, 400, oldLine);
        const std::string before = readFile(disk.directory / "StArti32.txt");
        disk.fill(4096);
        const int status = runIn(disk.directory, {"abbuchen", "BOARD"});
        return std::vector<std::string>{std::to_string(status), out, err, disk.reasonWhenFull(),
                                        readFile(disk.directory / "StJourn.txt"),
                                        readFile(disk.directory / "StArti32.txt") == before ? "same" : "changed"};
    });
    ASSERT_EQ(seen.size(), 6u) << seen.front();
    EXPECT_EQ(seen[0], "1");
    EXPECT_THAT(seen[1], EndsWith("Bauteile\nnichts abgebucht\n"));
    EXPECT_EQ(seen[2], "stueckliste: StJourn.txt: " + cp437::toUtf8(seen[3]) + "\n");
    EXPECT_EQ(seen[4], oldLine);
    EXPECT_EQ(seen[5], "same");
}

// A run booked by mistake is put back with the same factor: the quantities
// are as before, and the journal says which run was put back.
TEST_F(BatchSharingTest, PuttingARunBackRestoresTheQuantities) {
    prepareBoard(dir.path, 2);
    const std::string before = dir.read("StArti32.txt");
    ASSERT_EQ(runIn(dir.path, {"abbuchen", "BOARD", "--faktor", "3"}), 0) << err;
    EXPECT_EQ(stored(1).quantity, 997);
    ASSERT_EQ(runIn(dir.path, {"abbuchen", "BOARD", "--faktor", "3", "--zurueck"}), 0) << err;
    EXPECT_EQ(out,
              "zurück BOARD x3\n"
              "    Satz  Art.Nr.        Bestand   zurück      neu  Bauteile\n"
              "       1  A1                 997        3     1000  R1\n"
              "       2  A2                 997        3     1000  R2\n"
              "2 Artikel abgebucht, jede Buchung im Journal StJourn.txt\n");
    std::string expected = before;
    for (const int n : {0, 1}) {
        const std::size_t date = static_cast<std::size_t>(n) * articleRecordSize + 250;
        expected.replace(date, 8, "24.06.06");
    }
    EXPECT_EQ(dir.read("StArti32.txt"), expected);
    EXPECT_THAT(dir.read("StJourn.txt"),
                EndsWith("\"24.06.2006\",\"14:30:05\",1,\"A1\",997,3,1000,\"zur\xFC" "ck BOARD x3\"\r\n"
                         "\"24.06.2006\",\"14:30:05\",2,\"A2\",997,3,1000,\"zur\xFC" "ck BOARD x3\"\r\n"));
}

}  // namespace
