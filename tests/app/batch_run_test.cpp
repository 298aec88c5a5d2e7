// stueckliste liste against the run on the screen: for the same part list,
// articles, settings and answers, the batch run writes the same three lists,
// the same "Ansi.TXT" and the same shortfall list, byte for byte. Proved on
// the real EAGLE exports, read where they lie.

#include <gmock/gmock.h>

#include <filesystem>
#include <set>

#include "app/batch_fixture.h"
#include "app/main_menu.h"
#include "bom/part_list.h"
#include "console/text_ops.h"
#include "platform/codepage.h"
#include "platform/keys.h"
#include "platform/script_terminal.h"
#include "support/screen_text.h"

namespace fs = std::filesystem;

namespace {

const fs::path exportDirectory = fs::path(STUECKLISTE_FIXTURES) / "eagle-partlists";

// The answer to "Value eingeben ?" for a part, as typed on the screen and as
// given in the values file: nothing, a plain value, a value with a comma
// and a 'µ' (typed in quotes, since the prompt refuses a bare comma).
struct Answer {
    std::string typed;       // keys, CP437
    std::string valuesLine;  // UTF-8, without the part name
};

Answer answerFor(std::string_view name) {
    switch (trimBlanks(name).size() % 3) {
        case 0: return {"", "="};
        case 1: return {"10k", "=10k"};
        default: return {"\"4,7\xE6\"", "=4,7µ"};
    }
}

// The screen's run from the main menu, answered by what the screen shows.
struct ScreenRun {
    explicit ScreenRun(const fs::path& workDir) : program(terminal, fixedClock(2006, 6, 24, 14, 30, 5), workDir) {}

    ScriptTerminal terminal;
    Program program;
    std::string factor;
    bool started = false;
    bool finished = false;
    std::set<std::string> asked;  // the part names asked for

    void respond() {
        const Frame& frame = terminal.lastFrame();
        const std::string atCursor = screenLine(frame, terminal.lastCursor().row);
        if (screenLine(frame, 23).find("Stückliste erstellt"_dos) != std::string::npos) {
            terminal.type(" ");
            finished = true;
            return;  // the main menu comes next: the script ends there
        }
        if (!started && screenLine(frame, 10).find("tückliste(n) erstellen"_dos) != std::string::npos) {
            terminal.type("s");
            started = true;
        } else if (atCursor.find("Quell-Datei ->") != std::string::npos) {
            terminal.type("real\r");
        } else if (atCursor.find("Value eingeben ?") != std::string::npos) {
            // Row 4: "Bauteil " and the 9-character name from column 15.
            const std::string name = screenRow(frame, 4).substr(14, 9);
            asked.insert(trimBlanks(name));
            terminal.type(answerFor(name).typed + "\r");
        } else if (atCursor.find("Bestell-Faktor ?") != std::string::npos) {
            terminal.type(factor + "\r");
        } else {
            return;
        }
        terminal.check([this] { respond(); });
    }

    void run() {
        terminal.check([this] { respond(); });
        try {
            startUp(program);
        } catch (const ScriptExhausted&) {
        }
    }
};

struct RunSetup {
    std::string exportFile;
    float linesPerPage;
    std::string articleNumberSearch;
    std::string factorTyped;  // at the prompt
    std::string factorGiven;  // to --faktor
};

void PrintTo(const RunSetup& setup, std::ostream* out) { *out << setup.exportFile << " / " << setup.factorTyped; }

// Articles for about half of the part list's groups, with stocks below, at
// and above the need and three kinds of supplier.
std::vector<ArticleRecord> articlesFor(const fs::path& exportPath) {
    ScriptTerminal silent;
    TempDir scratch;
    fs::create_directory(scratch.file("eagle"));
    fs::create_symlink(exportPath, scratch.file("eagle/real.txt"));
    Program reader(silent, Clock{}, scratch.path);
    reader.settings.sourcePath = "EAGLE/";
    const auto answer = [](const std::string& name) {
        std::string value = answerFor(name).typed;
        std::erase(value, '"');
        return value;
    };
    readPartFile(reader, "real", {answer, false});
    std::vector<ArticleRecord> articles;
    std::set<std::pair<std::string, std::string>> seen;
    const char* suppliers[] = {"Reichelt", "Conrad", ""};
    for (int i = 1; i <= reader.parts.count; ++i) {
        const PartEntry& part = reader.parts.part(i);
        if (!seen.insert({part.value, part.package}).second || seen.size() % 2 == 0) continue;
        const auto n = static_cast<int>(articles.size());
        ArticleFields fields{.articleNumber = "A" + std::to_string(1000 + n), .package1 = part.package, .value1 = part.value,
                             .description1 = "Artikel " + std::to_string(n), .supplier1 = suppliers[n % 3],
                             .orderNumber1 = "B-" + std::to_string(n), .price1 = 0.05f * static_cast<float>(n % 7),
                             .quantity = static_cast<float>((n % 4) * 2), .location = "A" + std::to_string(n % 10)};
        articles.push_back(stockedArticle(fields));
    }
    return articles;
}

struct BatchRunTest : ::testing::TestWithParam<RunSetup> {};

TEST_P(BatchRunTest, WritesWhatTheScreensRunWrites) {
    const RunSetup& setup = GetParam();
    const fs::path exportPath = exportDirectory / setup.exportFile;
    if (!fs::exists(exportPath)) GTEST_SKIP() << "the real EAGLE exports are not here: " << exportDirectory;

    const std::vector<ArticleRecord> articles = articlesFor(exportPath);
    Settings settings;
    settings.sourcePath = "EAGLE/";
    settings.linesPerPage = setup.linesPerPage;
    settings.reportHeader = std::string("Werkstatt Ölmühle"_dos);
    settings.articleNumberSearch = setup.articleNumberSearch;
    TempDir screenDir, batchDir;
    for (const TempDir* dir : {&screenDir, &batchDir}) {
        saveSettings(dir->path, settings);
        storeArticles(*dir, articles);
        fs::create_directory(dir->file("eagle"));
        fs::create_symlink(exportPath, dir->file("eagle/real.txt"));
    }

    ScreenRun screen(screenDir.path);
    screen.factor = setup.factorTyped;
    screen.run();
    ASSERT_TRUE(screen.finished) << "the run on the screen did not end";

    std::string values;
    for (const std::string& name : screen.asked) values += name + answerFor(name).valuesLine + "\n";
    batchDir.write("werte.txt", values);
    std::vector<std::string> arguments = {"liste", "real", "--werte", "werte.txt"};
    if (!setup.factorGiven.empty()) {
        arguments.push_back("--faktor");
        arguments.push_back(setup.factorGiven);
    }
    const BatchParse parse = parseBatchCommand(arguments);
    ASSERT_TRUE(parse.command);
    std::ostringstream out, err;
    ASSERT_EQ(runBatchCommand(*parse.command, batchDir.path, fixedClock(2006, 6, 24, 14, 30, 5), out, err), 0) << err.str();

    for (const char* file : {"eagle/real_1.TXT", "eagle/real_2.TXT", "eagle/real_3.TXT", "eagle/real_4.TXT", "Ansi.TXT"}) {
        SCOPED_TRACE(file);
        ASSERT_TRUE(screenDir.exists(file));
        EXPECT_EQ(batchDir.read(file), screenDir.read(file));
    }
    EXPECT_EQ(batchDir.read("StPL32.txt"), screenDir.read("StPL32.txt"));
    EXPECT_EQ(batchDir.read("StArti32.txt"), screenDir.read("StArti32.txt"));
    const std::string printed = out.str();
    EXPECT_EQ(std::count(printed.begin(), printed.end(), '\n'), 4) << printed;
    EXPECT_TRUE(err.str().empty()) << err.str();
}

INSTANTIATE_TEST_SUITE_P(
    EagleExports, BatchRunTest,
    ::testing::Values(RunSetup{"esp12_5.9.0_brd_mil_crlf.txt", 60, "J", "3", "3"},
                      RunSetup{"diypinball_5.10.0_sch_224parts.txt", 30, "N", "", ""},
                      RunSetup{"esc-eagle_6.3.0_sch_crlf.txt", 40, "J", "2.5", "2.5"},
                      RunSetup{"ln2block_7.6.0_brd_mm_umlaut.txt", 30, "J", "0", "0"},
                      RunSetup{"tvbgone_5.11.0_brd_mil_emptyvalues.txt", 60, "N", "12", "12"}),
    [](const ::testing::TestParamInfo<RunSetup>& param) {
        std::string name = param.param.exportFile.substr(0, param.param.exportFile.find('_'));
        std::erase(name, '-');
        return name;
    });

}  // namespace

namespace {

// What liste says: a line per list on standard output, the parts left
// without a value and a list cut at 1900 parts on standard error; the
// settings stay as they were.
struct BatchListTest : BatchTest {};

TEST_F(BatchListTest, LinesAndWarnings) {
    std::vector<std::string> lines = {boardLine("R1", "10k", "0207/10"), boardLine("R2", "", "0207/10")};
    for (int n = 3; n <= 1901; ++n) lines.push_back(boardLine("C" + std::to_string(n), "100n", "C050"));
    partList("PLATINE1", lines);
    storeArticles(dir, {stockedArticle({.articleNumber = "1001", .package1 = "0207/10", .value1 = "10k"})});
    const std::string settingsBefore = dir.read("StPL32.txt");
    ASSERT_EQ(run({"liste", "PLATINE1.txt", "--faktor", "2"}), 0) << err;
    EXPECT_EQ(out,
              "Bestückliste:  eagle/PLATIN_1.TXT\n"
              "Bestell-Liste: eagle/PLATIN_2.TXT\n"
              "Excel-Liste:   eagle/PLATIN_3.TXT\n"
              "Fehlteilliste: eagle/PLATIN_4.TXT\n");
    EXPECT_EQ(err,
              "stueckliste: Bauteil R2 ohne Value, der Wert bleibt leer\n"
              "stueckliste: Nur die ersten 1900 Bauteile werden verarbeitet, die Liste hat mehr !\n");
    EXPECT_EQ(dir.read("StPL32.txt"), settingsBefore);
    EXPECT_THAT(dir.read("eagle/PLATIN_4.TXT"),
                ::testing::HasSubstr("1001                          10k               2      0      2    0.00     0.00"));
}

TEST_F(BatchListTest, WithoutSettingsTheDefaultsAndAWarning) {
    std::filesystem::remove(dir.file("StPL32.txt"));
    dir.write("NETZ.txt", eagleExport(boardHeader, {boardLine("R1", "10k", "0207/10")}));
    ASSERT_EQ(run({"liste", "NETZ"}), 0) << err;
    EXPECT_EQ(err, "stueckliste: StPL32.txt fehlt - Programm startet mit Standardeinstellungen\n");
    EXPECT_TRUE(dir.exists("NETZ_4.TXT"));
    EXPECT_FALSE(dir.exists("StPL32.txt"));
}

}  // namespace
