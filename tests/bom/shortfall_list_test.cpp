// The shortfall list: which articles are short for the order factor, their
// columns, the supplier sections and sums, the parts without an article, and
// the page breaks of the order list.

#include "bom/shortfall_list.h"

#include <gtest/gtest.h>

#include "bom/report_fixture.h"

namespace {

// Builds a group with its match already filled in, so the list can be tested without an article
// file. The record number identifies the article: groups with the same number are added up. The
// stock goes into quantity before the record is encoded, because the match carries the article
// only in its encoded form.
RunGroup matched(std::vector<std::string> names, std::string value, int record, std::string supplier,
                 std::string orderNumber, float stock, float price, std::string number) {
    RunGroup group;
    group.names = std::move(names);
    group.value = std::move(value);
    group.package = "0805";
    group.groupCount = static_cast<int>(group.names.size());
    group.match.found = 1;
    group.match.recordNumber = record;
    group.match.matchedArticleNumber = std::move(number);
    ArticleRecord article = testArticle(group.match.matchedArticleNumber, "0805", group.value, "", supplier, orderNumber, price);
    article.quantity = stock;
    group.match.stored = encodeArticle(article);
    return group;
}

// The match keeps its default state, which puts the group among the parts without an article. The
// count is taken from group.names because the parameter has been moved from.
RunGroup unmatched(std::vector<std::string> names, std::string value, std::string package) {
    RunGroup group;
    group.names = std::move(names);
    group.value = std::move(value);
    group.package = std::move(package);
    group.groupCount = static_cast<int>(group.names.size());
    return group;
}

// Turns a group into one that is not to be fitted: the names stay, while quantity 0 and the dashes
// replace count and package. It works on a copy, with or without a match.
RunGroup notFitted(RunGroup group) {
    group.notFitted = true;
    group.groupCount = 0;
    group.package = "------";
    return group;
}

ShortfallInputs inputs(float orderFactor, float linesPerPage = 60) {
    return {"Platine Netzteil", "Exported from netzteil.brd at 24.06.2006 14:30:05", linesPerPage, orderFactor};
}

const std::string rule(80, '-');
const std::string titles = "Art.Nr.       Best.Nr.        Wert         Bedarf  Lager  Fehlt E-Preis   Betrag";
const std::string partTitles = windows1252("Bauteile ohne Artikel         Wert         Bedarf Gehäuse");

// The six lines that open a page. The factor rule has to be 65 characters wide, so that with the
// 15 of the page part the line fills 80. The spacing holds for pages 1 to 9 only, as a longer
// number uses up blanks. Index 4 holds the column titles, which the tests replace for pages of
// parts without an article.
std::vector<std::string> header(const std::string& factorRule, int page) {
    return {rule, "       Platine Netzteil", "       Info -> Exported from netzteil.brd at 24.06.2006 14:30:05",
            windows1252(factorRule) + "  Seite  " + std::to_string(page) + "  ---", titles, ""};
}

std::vector<std::string> joined(std::initializer_list<std::vector<std::string>> pieces) {
    std::vector<std::string> all;
    for (const auto& piece : pieces) all.insert(all.end(), piece.begin(), piece.end());
    return all;
}

const std::string factor3 = "---- Fehlteilliste für 3 Stück ----------------------------------";

TEST(ShortfallListTest, ShortArticlesBySupplierAndPartsWithoutArticle) {
    // R1, R2 and R9 use the same record: (2 + 1) x 3 = 9 needed, 5 in stock, 4 missing at 0.10
    // make 0.40. A negative stock raises the shortfall, 3 - (-1) = 4 for IC1. A need equal to the
    // stock, as for C1 and C2, is not short, and groups not fitted appear in neither section.
    const std::vector<RunGroup> groups = {
        matched({"R1", "R2"}, "10k", 7, "Reichelt", "METALL 10,0K", 5, 0.1f, "1001"),      // 6 > 5: 1 short
        matched({"C1", "C2"}, "100n", 8, "Conrad", "453358", 6, 0.05f, "2001"),            // 6 = 6: enough
        matched({"IC1"}, "NE555", 9, "", "NE555N", -1, 0.35f, "3001"),                     // 3 > -1: 4 short
        unmatched({"X1", "X2", "X3", "X4", "X5", "X6", "X7", "X8", "X9", "X10"}, "Stiftleiste 3pol", "MA03-1"),
        matched({"D1"}, "1N4148", 4, "Conrad", "162280 - 62", 0, 0.02f, "4001"),            // 3 > 0
        matched({"R9"}, "10k", 7, "Reichelt", "METALL 10,0K", 5, 0.1f, "1001"),            // the same article
        notFitted(matched({"R10"}, "nb", 10, "Reichelt", "X", 0, 1, "5001")),
        notFitted(unmatched({"J1"}, "nb 2", "JP1")),
        matched({"LED1"}, "rot", 11, "Conrad", "LED 3MM RT", 20, 0.1f, "6001"),            // more than enough
        unmatched({"R5"}, "", "0207/10"),
    };
    // Only suppliers with a short article get a section, and they are not sorted by name. An empty
    // supplier is printed as "ohne Lieferant". The sums 0.40, 0.06 and 1.40 add up to 1.86. In the
    // last section the tenth name wraps onto a line of its own, and a part with an empty value is
    // still listed.
    const std::vector<std::string> expected = joined({
        header(factor3, 1),
        {"Lieferant     Reichelt",
         "1001          METALL 10,0K    10k               9      5      4    0.10     0.40",
         "Summe         Reichelt                                                      0.40",
         "",
         "Lieferant     Conrad",
         "4001          162280 - 62     1N4148            3      0      3    0.02     0.06",
         "Summe         Conrad                                                        0.06",
         "",
         "Lieferant     ohne Lieferant",
         "3001          NE555N          NE555             3     -1      4    0.35     1.40",
         "Summe         ohne Lieferant                                                1.40",
         "",
         "Gesamt                                                                      1.86",
         "",
         partTitles,
         "X1 X2 X3 X4 X5 X6 X7 X8 X9    Stiftleiste      30 MA03-1",
         "X10",
         "R5                                              3 0207/10",
         "\f"},
    });
    EXPECT_EQ(listLines(shortfallListText(inputs(3), groups)), expected);
}

TEST(ShortfallListTest, NothingShort) {
    // Two parts at factor 0.5 need 1 of the 2 in stock. With nothing short and J1 not fitted, no
    // supplier section and no parts section appear, but the total is still printed.
    const std::vector<RunGroup> groups = {matched({"R1", "R2"}, "10k", 1, "Reichelt", "M", 2, 0.1f, "1001"),
                                          notFitted(unmatched({"J1"}, "nb", "JP1"))};
    const std::string bytes = shortfallListText(inputs(0.5f), groups);
    // The factor is printed as .5 without a leading zero; being one character longer than a single
    // digit, it takes one dash from the rule.
    EXPECT_EQ(listLines(bytes),
              joined({header("---- Fehlteilliste für .5 Stück ---------------------------------", 1),
                      {"Gesamt" + std::string(66, ' ') + "    0.00", "\f"}}));
    EXPECT_EQ(bytes.substr(bytes.size() - 3), "\f\r\n");
}

// The order list's rule: a new page before an entry once the page holds
// linesPerPage lines, the lines of one entry together; the heading of a
// supplier or of the parts without an article goes with the first entry
// under it; the total is written without a test; a page that begins in the
// parts without an article carries their column titles.
TEST(ShortfallListTest, PageBreaks) {
    const std::vector<RunGroup> groups = {
        matched({"R1"}, "10k", 1, "Reichelt", "A", 0, 1, "1"),
        matched({"R2"}, "22k", 2, "Reichelt", "B", 0, 1, "2"),
        matched({"R3"}, "47k", 3, "Conrad", "C", 0, 2, "3"),
        unmatched({"X1", "X2", "X3", "X4", "X5", "X6", "X7", "X8", "X9", "X10"}, "SV", "MA03"),
        unmatched({"Y1"}, "SV", "MA04"),
    };
    const std::string reichelt = "Lieferant     Reichelt";
    const std::string conrad = "Lieferant     Conrad";
    const std::string a = "1             A               10k               1      0      1    1.00     1.00";
    const std::string b = "2             B               22k               1      0      1    1.00     1.00";
    const std::string c = "3             C               47k               1      0      1    2.00     2.00";
    const std::string sumR = "Summe         Reichelt                                                      2.00";
    const std::string sumC = "Summe         Conrad                                                        2.00";
    const std::string total = "Gesamt                                                                      4.00";
    const std::string x = "X1 X2 X3 X4 X5 X6 X7 X8 X9    SV               10 MA03";
    const std::string y = "Y1                            SV                1 MA04";
    const std::string factor1 = "---- Fehlteilliste für 1 Stück ----------------------------------";
    auto partsHeader = [&](int page) {
        std::vector<std::string> lines = header(factor1, page);
        lines[4] = partTitles;
        return lines;
    };
    EXPECT_EQ(listLines(shortfallListText(inputs(1, 12), groups)),
              joined({header(factor1, 1), {reichelt, a, b, sumR, "", conrad, c, "\f"},  // lines 7 to 13
                      header(factor1, 2), {sumC, "", total, "", partTitles, x, "X10", "\f"},
                      partsHeader(3), {y, "\f"}}));
    EXPECT_EQ(listLines(shortfallListText(inputs(1, 10), groups)),
              joined({header(factor1, 1), {reichelt, a, b, sumR, "", "\f"},
                      header(factor1, 2), {conrad, c, sumC, "", total, "\f"},  // the total on line 11
                      partsHeader(3), {x, "X10", y, "\f"}}));
}

// A page a line: the header keeps to 80 columns on every page, page 100 and
// page 1000 included.
TEST(ShortfallListTest, PageHeadersStayEightyColumnsWide) {
    std::vector<RunGroup> groups;
    // A record number of its own for each group keeps the articles from being added up, so there
    // are 1000 entries. Six header lines and one entry reach the limit of 7, so each further entry
    // needs a new page.
    for (int n = 1; n <= 1000; ++n) groups.push_back(matched({"R" + std::to_string(n)}, "10k", n, "R", "A", 0, 1, std::to_string(n)));
    const std::vector<std::string> lines = listLines(shortfallListText(inputs(1, 7), groups));
    std::vector<std::string> pageLines;
    for (const std::string& line : lines) {
        // The list is in Windows-1252, one byte per character, so the size of a line is its width
        // in columns.
        EXPECT_LE(line.size(), 80u) << line;
        if (line.find("Seite") != std::string::npos) pageLines.push_back(line);
    }
    ASSERT_GE(pageLines.size(), 1000u);
    const std::string factor1 = windows1252("---- Fehlteilliste für 1 Stück ");
    // Page n is at index n - 1. As the number grows it takes over blanks: page 99 keeps one of the
    // two behind it, page 100 also one less in front, and page 1000 one of the two before "Seite".
    EXPECT_EQ(pageLines[98], factor1 + std::string(34, '-') + "  Seite  99 ---");
    EXPECT_EQ(pageLines[99], factor1 + std::string(34, '-') + "  Seite 100 ---");
    EXPECT_EQ(pageLines[999], factor1 + std::string(34, '-') + " Seite 1000 ---");
}

// Texts longer than their columns are cut at the columns' ends, the widest
// fields shown whole.
TEST(ShortfallListTest, LongTextsFillTheirColumns) {
    const std::vector<RunGroup> groups = {
        matched({"R1"}, "ABCDEFGHIJKLMNOP", 1, "Reichelt Elektronik", "ORDER-1234567890X", 0, 1, "1234567890123"),
        unmatched({"X1"}, "SV", "SOT-23-5_LONGXY"),
    };
    // Puts each text at its column, counted from 1. The resize also shortens, so pieces must be
    // given from left to right and must not run into the next column, or their ends are lost.
    const auto placed = [](std::initializer_list<std::pair<int, std::string_view>> pieces) {
        std::string line;
        for (const auto& [column, text] : pieces) {
            line.resize(static_cast<std::size_t>(column - 1), ' ');
            line += text;
        }
        return line;
    };
    const std::vector<std::string> lines = listLines(shortfallListText(inputs(1), groups));
    // Six header lines, three for the supplier section, a blank, the total, a blank, the titles,
    // the part and the form feed; the fixed indexes below depend on this count.
    ASSERT_EQ(lines.size(), 15u);
    EXPECT_EQ(lines[6], placed({{1, "Lieferant"}, {15, "Reichelt Elektr"}}));
    // The article number keeps its 13 characters, while the order number is cut to 15 and the
    // value to 12.
    EXPECT_EQ(lines[7], placed({{1, "1234567890123"}, {15, "ORDER-123456789"}, {31, "ABCDEFGHIJKL"}, {44, "     1"},
                                {51, "     0"}, {58, "     1"}, {65, "   1.00"}, {73, "    1.00"}}));
    EXPECT_EQ(lines[8], placed({{1, "Summe"}, {15, "Reichelt Elektr"}, {73, "    1.00"}}));
    EXPECT_EQ(lines[12], partTitles);
    EXPECT_EQ(lines[13], placed({{1, "X1"}, {31, "SV"}, {44, "     1"}, {51, "SOT-23-5_LONGX"}}));
}

// Entries of one line each fill a page to exactly linesPerPage lines, the
// header's six included.
TEST(ShortfallListTest, PagesOfOneLineEntriesHoldLinesPerPageLines) {
    std::vector<RunGroup> groups;
    std::vector<std::string> parts;
    for (int n = 1; n <= 8; ++n) {
        const std::string name = "P" + std::to_string(n);
        groups.push_back(unmatched({name}, "SV", "MA"));
        // The 28 blanks fit a name of two characters and put the value at column 31; the quantity
        // then starts at column 44 and the package at 51. A tenth part would need one blank less.
        parts.push_back(name + std::string(28, ' ') + "SV" + std::string(11, ' ') + "     1 MA");
    }
    const std::string factor1 = "---- Fehlteilliste für 1 Stück ----------------------------------";
    auto partsHeader = [&](int page) {
        std::vector<std::string> lines = header(factor1, page);
        lines[4] = partTitles;
        return lines;
    };
    const std::string total = "Gesamt" + std::string(66, ' ') + "    0.00";
    // On page 1 the total, a blank, the titles and one part follow the six header lines, which
    // makes 10. Page 2 takes four parts after its header, also 10, and the remaining three go to
    // page 3.
    EXPECT_EQ(listLines(shortfallListText(inputs(1, 10), groups)),
              joined({header(factor1, 1), {total, "", partTitles, parts[0], "\f"},
                      partsHeader(2), {parts[1], parts[2], parts[3], parts[4], "\f"},
                      partsHeader(3), {parts[5], parts[6], parts[7], "\f"}}));
}

}  // namespace
