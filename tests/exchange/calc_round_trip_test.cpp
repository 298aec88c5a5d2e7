// A real spreadsheet in the loop: LibreOffice Calc opens the exports and
// saves them again, and the import of what it saved finds nothing to change.
// Each test gives Calc a profile of its own, so that parallel runs do not
// share one.

#include <gmock/gmock.h>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <cerrno>
#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

#include "app/batch_fixture.h"
#include "exchange/exchange_fixture.h"
#include "exchange/workbook_reader.h"

extern char** environ;

using ::testing::HasSubstr;

namespace {

bool calcInstalled() {
    for (const char* directory : {"/usr/bin/", "/usr/local/bin/"})
        if (::access((std::string(directory) + "soffice").c_str(), X_OK) == 0) return true;
    return false;
}

// soffice --headless with the arguments, without a shell, in a process
// group of its own; true when it ended with 0. One that hangs is ended
// (with the processes it started) after two minutes.
bool runCalc(const std::filesystem::path& profile, std::vector<std::string> arguments) {
    arguments.insert(arguments.begin(), {"soffice", "-env:UserInstallation=file://" + profile.string(), "--headless", "--norestore"});
    std::vector<char*> argv;
    for (std::string& argument : arguments) argv.push_back(argument.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
    posix_spawnattr_setpgroup(&attributes, 0);
    pid_t child = 0;
    const int started = posix_spawnp(&child, "soffice", &actions, &attributes, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    if (started != 0) return false;
    int status = 0;
    for (int waited = 0;; ++waited) {
        const pid_t ended = ::waitpid(child, &status, WNOHANG);
        if (ended == child) break;
        if (ended < 0 && errno != EINTR) return false;
        if (waited == 1200) {
            ADD_FAILURE() << "soffice did not end within two minutes";
            ::kill(-child, SIGKILL);
            ::waitpid(child, &status, 0);
            return false;
        }
        ::poll(nullptr, 0, 100);
    }
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// German import options: ';', '"', UTF-8, from line 1, German locale, quoted
// fields as text; the export quotes every text.
constexpr const char* germanCsvImport = "CSV:59,34,76,1,,1031,true,false";
constexpr const char* germanCsvExport = "csv:Text - txt - csv (StarCalc):59,34,76,1,,1031,true,true,false";

// Articles as people keep them: umlauts, µ, Ω, quotes and ';' in texts,
// article numbers with a leading zero, leading blanks, fractional, negative
// and large numbers, infinity and NaN, and a record without "ST29".
std::string peoplesArticles() {
    std::vector<ArticleRecord> records;
    ArticleRecord a = sampleArticle("0815", "4,7\xE6", 0.082f, -3);
    a.description1 = "Elko \"low ESR\"; 63 V";
    a.description2 = "  einger\x81" "ckt";
    a.supplier2 = "B\x81rklin";
    a.price2 = 1234567.0f;
    a.price3 = 1e-7f;
    a.rZahl = -12;
    records.push_back(a);
    ArticleRecord b = sampleArticle("0000123", "10k\xEA", 0.1f, 12.5f);
    b.assemblyPrice = INFINITY;
    b.price2 = NAN;
    b.value2 = "1,0E3";
    b.location = "07.03";
    records.push_back(b);
    ArticleRecord c = sampleArticle("4711", "22.10.06", 3.4e38f, 0);
    c.tag = "XY 9";
    c.changeDate = "07.03.04";
    records.push_back(c);
    for (int n = 0; n < 20; ++n)
        records.push_back(sampleArticle(std::to_string(1000 + n), std::to_string(n) + "k", 0.01f * static_cast<float>(n), static_cast<float>(n)));
    return storedRecords(records);
}

struct CalcTest : ExchangeTest {
    void SetUp() override {
        if (!calcInstalled()) GTEST_SKIP() << "LibreOffice Calc (soffice) is not installed: apt-get install libreoffice-calc-nogui";
    }
    std::filesystem::path profile() const { return dir.path / "calc-profile"; }
};

TEST_F(CalcTest, WorkbookSavedAgainByCalcImportsWithoutChange) {
    const std::string file = peoplesArticles();
    dir.write("StArti32.txt", file);
    ASSERT_EQ(run({"export"}), 0) << err;
    ASSERT_TRUE(runCalc(profile(), {"--convert-to", "xlsx", "--outdir", (dir.path / "calc").string(),
                                    (dir.path / "StArti32.xlsx").string()}));
    ASSERT_EQ(run({"import", "calc/StArti32.xlsx"}), 0) << err;
    EXPECT_THAT(out, HasSubstr("Keine Änderungen"));
    EXPECT_TRUE(articles() == file);
}

TEST_F(CalcTest, CsvOpenedWithGermanOptionsAndSavedAgainImportsWithoutChange) {
    const std::string file = peoplesArticles();
    dir.write("StArti32.txt", file);
    ASSERT_EQ(run({"export", "Artikel.csv"}), 0) << err;
    ASSERT_TRUE(runCalc(profile(), {std::string("--infilter=") + germanCsvImport, "--convert-to", germanCsvExport, "--outdir",
                                    (dir.path / "calc").string(), (dir.path / "Artikel.csv").string()}));
    ASSERT_EQ(run({"import", "calc/Artikel.csv"}), 0) << err;
    EXPECT_THAT(out, HasSubstr("Keine Änderungen"));
    EXPECT_TRUE(articles() == file);
}

TEST_F(CalcTest, PriceAndStockChangedInACalcWorkbookComeBackWithTheJournalLine) {
    dir.write("StArti32.txt", storedRecords({sampleArticle("0815", "10k", 0.082f, 850), sampleArticle("1002", "4k7", 0.1f, 5)}));
    // The edit made in a CSV, the workbook made and saved by Calc from it.
    dir.write("edit.csv", "\xEF\xBB\xBF\"Satz\";\"Artikel Nr.\";\"Preis 1\";\"Bestand\"\r\n1;\"0815\";0,09;850\r\n2;\"1002\";0,1;12\r\n");
    ASSERT_TRUE(runCalc(profile(), {std::string("--infilter=") + germanCsvImport, "--convert-to", "xlsx", "--outdir",
                                    (dir.path / "calc").string(), (dir.path / "edit.csv").string()}));
    ASSERT_EQ(run({"import", "calc/edit.xlsx"}), 0) << err;
    EXPECT_THAT(out, HasSubstr("Satz 1 (Artikel 0815): Preis 1 \"0,082\" -> \"0,09\"\n"));
    EXPECT_EQ(stored(1).price1, 0.09f);
    EXPECT_EQ(stored(2).quantity, 12);
    EXPECT_EQ(dir.read("StJourn.txt"), "\"21.12.2026\",\"09:15:00\",2,\"1002\",5,7,12,\"import calc/edit.xlsx\"\r\n");
}

struct CalcBomTest : BatchTest {
    void SetUp() override {
        if (!calcInstalled()) GTEST_SKIP() << "LibreOffice Calc (soffice) is not installed: apt-get install libreoffice-calc-nogui";
        BatchTest::SetUp();
    }
};

TEST_F(CalcBomTest, BillOfMaterialsOpenedByCalcHasItsNumbersAsNumbers) {
    partList("PLATINE", {boardLine("R1", "10k", "0207/10"), boardLine("R2", "10k", "0207/10")});
    storeArticles(dir, {stockedArticle({.articleNumber = "0815", .package1 = "0207/10", .value1 = "10k",
                                        .supplier1 = "Reichelt", .orderNumber1 = "METALL 10K", .price1 = 0.082f, .quantity = 5})});
    ASSERT_EQ(run({"liste", "PLATINE", "--faktor", "3", "--csv"}), 0) << err;
    ASSERT_TRUE(runCalc(dir.path / "calc-profile", {std::string("--infilter=") + germanCsvImport, "--convert-to", "xlsx", "--outdir",
                                                    (dir.path / "calc").string(), (dir.path / "eagle/PLATIN.csv").string()}));
    std::vector<SheetRow> rows;
    readWorkbookRows(dir.path / "calc/PLATIN.xlsx", [&](int, const SheetRow& row) { rows.push_back(row); });
    ASSERT_EQ(rows.size(), 2u);
    const SheetRow& group = rows[1];
    ASSERT_EQ(group.size(), 12u);
    for (const std::size_t column : {0u, 8u, 9u, 10u, 11u}) EXPECT_TRUE(group[column].number) << column;
    EXPECT_EQ(group[0].text, "6");
    EXPECT_EQ(group[8].text, "0.082");
    EXPECT_FALSE(group[4].number);
    EXPECT_EQ(group[4].text, "0815");
}

}  // namespace
