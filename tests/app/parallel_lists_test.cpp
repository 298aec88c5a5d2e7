// Two `liste` runs of one part list at the same time, as `make -j` starts
// them: each writes its lists under names of its own and puts them in place
// whole, so both succeed and the lists are byte for byte those of one run.

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

#include "app/batch_fixture.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* writtenFiles[] = {"eagle/NETZ_1.TXT", "eagle/NETZ_2.TXT", "eagle/NETZ_3.TXT", "eagle/NETZ_4.TXT",
                                        "Ansi.TXT"};

struct ParallelListsTest : BatchTest {
    void SetUp() override {
        BatchTest::SetUp();
        storeArticles(dir, {stockedArticle({.articleNumber = "1001", .package1 = "0207/10", .value1 = "10k", .quantity = 1})});
        std::vector<std::string> lines;
        for (int n = 1; n <= 300; ++n) lines.push_back(boardLine("R" + std::to_string(n), std::to_string(n % 40) + "k", "0207/10"));
        partList("NETZ", lines);
    }

    // A process that runs the command rounds times; its exit status is the
    // number of runs that failed.
    pid_t runsInAChild(int rounds) {
        const pid_t child = ::fork();
        if (child != 0) return child;
        int failed = 0;
        for (int round = 0; round < rounds; ++round) {
            std::ostringstream output, errors;
            const BatchParse parse = parseBatchCommand({"liste", "NETZ", "--faktor", "3"});
            failed += runBatchCommand(*parse.command, dir.path, fixedClock(2006, 6, 24, 14, 30, 5), output, errors) != 0;
        }
        ::_exit(failed);
    }
};

TEST_F(ParallelListsTest, TwoRunsOfOnePartListAtOnceBothSucceedWithWholeLists) {
    ASSERT_EQ(run({"liste", "NETZ", "--faktor", "3"}), 0) << err;
    std::vector<std::string> expected;
    for (const char* name : writtenFiles) expected.push_back(dir.read(name));

    const pid_t first = runsInAChild(40);
    const pid_t second = runsInAChild(40);
    for (const pid_t child : {first, second}) {
        int status = -1;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 0) << "runs that failed";
    }
    for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(dir.read(writtenFiles[i]), expected[i]) << writtenFiles[i];
    for (const fs::path& directory : {dir.path, dir.file("eagle")})
        for (const auto& entry : fs::directory_iterator(directory))
            EXPECT_FALSE(entry.path().extension() == ".neu") << "left behind: " << entry.path();
}

}  // namespace
