// "S" from the main menu through the part-list reader: every way the reading
// can fail ends at the main menu with the failure lines, leaves no file open,
// and the next run reads normally.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "app/screen_loop.h"
#include "bom/part_list.h"
#include "platform/codepage.h"
#include "support/eagle_export.h"
#include "support/program_fixture.h"

namespace fs = std::filesystem;

namespace {

constexpr std::string_view settingsLine = "\"EAGLE/\",\"\",\"\",60,\"\",\"N\",\"\",\"Kopf\",\"J\",\"\",0,\"\",\"\"\r\n";
const std::string failureLine1(" Es kann laut Pfadangabe, in Programm Einstellungen, keine mögliche"_dos);
const std::string failureLine2 = " Quelldatei gefunden werden.";

int openDescriptors() {
    int count = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator("/proc/self/fd")) ++count;
    return count;
}

// The row that shows text, 0 when none does.
int rowShowing(const Frame& frame, const std::string& text) {
    for (int row = 1; row <= screenRows; ++row)
        if (screenLine(frame, row) == text) return row;
    return 0;
}

std::string goodList() {
    return eagleExport(boardHeader, {boardLine("R1", "1k", "0204/5"), boardLine("R2", "1k", "0204/5")});
}

struct PartListFlowTest : ProgramTest {
    void SetUp() override {
        dir.write("StPL32.txt", settingsLine);
        dir.write("eagle/good.txt", goodList());
    }
};

struct FailureCase {
    const char* what;
    std::function<void(TempDir&)> prepare;
    std::string typedName;                 // "" when the listing fails before the question
    bool countsFirstPart = false;          // the layout fails when the first part line is cut
    std::function<void(TempDir&)> repair;  // before the second run
};

void PrintTo(const FailureCase& c, std::ostream* out) { *out << c.what; }

std::function<void(TempDir&)> writeBad(std::string text) {
    return [text](TempDir& d) { d.write("eagle/bad.txt", text); };
}

std::function<void(TempDir&)> badHeader(std::string_view header) {
    return writeBad(eagleExport(header, {"R1       1k             0204/5       rcl        (1 2) R0"}));
}

const FailureCase failureCases[] = {
    {"NoPartListInTheDirectory",
     [](TempDir& d) { fs::rename(d.file("eagle/good.txt"), d.file("eagle/good.dat")); }, "", false,
     [](TempDir& d) { fs::rename(d.file("eagle/good.dat"), d.file("eagle/good.txt")); }},
    {"NoSourceDirectory", [](TempDir& d) { fs::rename(d.file("eagle"), d.file("weg")); }, "", false,
     [](TempDir& d) { fs::rename(d.file("weg"), d.file("eagle")); }},
    {"NoExportedLine", writeBad("Partlist\r\n\r\nPart     Value   Package Library\r\n\r\n"), "bad", false, nullptr},
    {"NoPartLine", writeBad("Partlist\r\n\r\nExported from x.brd\r\n\r\nEAGLE Version 5\r\n"), "bad", false,
     nullptr},
    {"HeaderEndsTheFile", writeBad("Exported from x.brd\r\n" + std::string(boardHeader)), "bad", false, nullptr},
    {"HeaderWithoutValue", badHeader("Part     Wert           Package      Library    Position"), "bad", true, nullptr},
    {"HeaderWithoutPackage", badHeader("Part     Value          Gehaeuse     Library    Position"), "bad", true,
     nullptr},
    {"HeaderWithoutLibrary", badHeader("Part     Value          Package      Bibliothek Position"), "bad", true,
     nullptr},
    {"NegativeValueWidth", badHeader("Part     Device Value   Package      Library    Position"), "bad", true,
     nullptr},
};

struct PartListFailureTest : PartListFlowTest, ::testing::WithParamInterface<FailureCase> {};

TEST_P(PartListFailureTest, EndsAtTheMainMenuAndTheNextRunWorks) {
    const FailureCase& c = GetParam();
    c.prepare(dir);
    const int descriptorsBefore = openDescriptors();
    terminal.type("s");
    if (!c.typedName.empty()) terminal.type(c.typedName + "\r");
    terminal.check([&] {
        const int row = rowShowing(shown(), failureLine1);
        ASSERT_NE(row, 0) << "no failure lines";
        EXPECT_EQ(line(row + 1), failureLine2);
        if (c.countsFirstPart) {
            EXPECT_EQ(line(2).substr(64), "Bauteile:  1");
            EXPECT_EQ(row, 3);  // the line does not fit behind the count: it starts on the next row
        }
    });
    terminal.type(" ");
    terminal.check([&] {
        EXPECT_EQ(line(7).substr(0, 26), std::string("       H A U P T - M E N Ü"_dos));
        EXPECT_EQ(openDescriptors(), descriptorsBefore);
        EXPECT_EQ(program.console.windowTop(), 1);
        EXPECT_EQ(program.console.windowBottom(), 25);
        if (c.repair) c.repair(dir);
    });
    terminal.type("sgood\r");
    terminal.check([&] {
        EXPECT_EQ(program.parts.count, 2);
        EXPECT_EQ(program.parts.sourceName, "good");
    });
    runProgram();
    EXPECT_TRUE(terminal.scriptDone());
}

INSTANTIATE_TEST_SUITE_P(Reader, PartListFailureTest, ::testing::ValuesIn(failureCases),
                         [](const ::testing::TestParamInfo<FailureCase>& param) { return param.param.what; });

TEST_F(PartListFlowTest, NoNameGoesBackToTheMainMenu) {
    terminal.type("s\r");
    terminal.check([&] { EXPECT_EQ(line(10), std::string("       Stückliste(n) erstellen"_dos)); });
    program.parts.count = 4;
    runProgram();
    EXPECT_TRUE(terminal.scriptDone());
    EXPECT_EQ(program.parts.count, 4);
}

// The report run that follows the reading clears only its progress window,
// rows 9 to 22, so the notice about the cut list stays on the status bar
// while the run asks for the order factor and when it ends.
TEST_F(PartListFlowTest, LimitNoticeStaysOnTheStatusBarThroughTheReportRun) {
    std::vector<std::string> lines;
    for (int number = 1; number <= 2001; ++number) lines.push_back(boardLine("C" + std::to_string(number), "1n", "C0805"));
    dir.write("eagle/big.txt", eagleExport(boardHeader, lines));
    const std::string notice = "   Nur die ersten 1900 Bauteile werden verarbeitet, die Liste hat mehr !";
    ASSERT_LE(notice.size() - 3, 77u);
    auto noticeShown = [&] {
        EXPECT_EQ(line(25), notice);
        EXPECT_EQ(runColour(shown(), 25, 1, 80), "7/1");
    };
    terminal.type("sbig\r");
    terminal.check([&] {
        EXPECT_EQ(program.parts.count, 1900);
        EXPECT_EQ(line(8), std::string(80, '-'));
        noticeShown();
    });
    terminal.type("\r");
    terminal.check(noticeShown);
    runProgram();
}

}  // namespace
