// The files of the article menu's "D", byte for byte: the intermediate file,
// its time-named copy, the sorted file and the three lists after their
// conversion to the Windows code page.

#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "articles/article_lists.h"
#include "console/text_ops.h"
#include "platform/codepage.h"
#include "platform/failures.h"
#include "support/article_store.h"
#include "support/program_fixture.h"

namespace {

using Lines = std::vector<std::string>;

// A line of a list from texts at their columns (counted from 1), blanks
// between them.
std::string at(std::initializer_list<std::pair<int, std::string_view>> items) {
    std::string line;
    for (const auto& [column, text] : items) {
        EXPECT_LE(line.size() + 1, static_cast<std::size_t>(column)) << "expected texts overlap at column " << column;
        line.resize(static_cast<std::size_t>(column - 1), ' ');
        line += text;
    }
    return line;
}

std::string blanks(std::size_t count) { return std::string(count, ' '); }

// The headers after conversion (ä 0xE4, Ä 0xC4), written at 14:30 on 24.06.2006.
const std::string shortHeader = at({{5, "Art.Nr."}, {14, "Geh\xE4use"}, {24, "Wert"}, {36, "L-Ort"},
                                    {48, "Art.Bez."}, {64, "24.06.2006 14:30"}});
const std::string stockHeader = at({{5, "Art.Nr."}, {14, "Geh\xE4use"}, {24, "Wert"}, {35, "Menge Preis"},
                                    {47, "L-Ort"}, {53, "Lieferant"}, {64, "24.06.2006 14:30"}});
const std::string fullTitle =
    at({{1, "Artikel Nr."}, {14, "Geh\xE4use 1"}, {29, "Wert 1"}, {44, "Menge"}, {50, "L-Ort."},
        {56, "Artikelbezeichnung 1"}, {87, "Artikelbezeichnung 2"}, {116, "B-Preis"}, {124, "Lieferant 1"},
        {140, "Best-Nr. 1"}, {156, "Preis1"}, {164, "Lieferant 2"}, {180, "Best-Nr. 2"}, {197, "Preis2"},
        {204, "Lieferant 3"}, {220, "Best-Nr. 3"}, {236, "Preis3"}, {244, "RZahl"}, {251, "\xC4nderung"}});

ArticleRecord article(std::string number) {
    ArticleRecord record = blankArticle();
    record.articleNumber = std::move(number);
    record.tag = "ST29";
    return record;
}

struct ArticleListFilesTest : ProgramTest {
    void SetUp() override {
        program.today = "24.06.2006";
        program.settings.linesPerPage = 60;
    }

    // "D" answered with J, and Enter after the sort.
    void writeLists(const std::vector<ArticleRecord>& records) {
        storeArticles(dir, records);
        terminal.type("J\r");
        Screen next = Screen::End;
        runUntilIdle([&](Program& p) { next = writeArticleLists(p); });
        ASSERT_EQ(next, Screen::ArticleMenu);
        ASSERT_TRUE(terminal.scriptDone());
    }

    // A file split at its CR LFs; its end must be one.
    Lines lines(std::string_view name) const {
        const std::string text = dir.read(name);
        EXPECT_TRUE(text.empty() || text.ends_with("\r\n")) << name;
        Lines result;
        for (std::size_t start = 0; start < text.size();) {
            const std::size_t end = text.find("\r\n", start);
            result.push_back(text.substr(start, end - start));
            start = end == std::string::npos ? text.size() : end + 2;
        }
        return result;
    }
};

TEST_F(ArticleListFilesTest, EmptyArticleFileGivesHeadersTotalAndPageBreaksOnly) {
    writeLists({});
    // One list written out in full, to pin the helper above as well.
    EXPECT_EQ(dir.read("ArtiDru1.txt"),
              "    Art.Nr.  Geh\xE4use   Wert        L-Ort       Art.Bez.        24.06.2006 14:30\r\n\r\n\f\r\n");
    EXPECT_EQ(lines("ArtiDru1.txt"), (Lines{shortHeader, "", "\f"}));
    EXPECT_EQ(lines("ArtiDru2.txt"),
              (Lines{stockHeader, "", "", at({{10, "Gesamt-Artikel-Wert :"}, {36, "      0.00"}}), "\f"}));
    EXPECT_EQ(lines("ArtiDru3.txt"), (Lines{"Erstellt am: 24.06.2006 14:30", "", fullTitle}));
    for (const char* name : {"ARTIKEL3.DAT", "Artikel3.sor", "Ar3-3005.dat"}) {
        EXPECT_TRUE(dir.exists(name)) << name;
        EXPECT_EQ(dir.read(name), "") << name;
    }
}

// Every column and cut of the three lists, with each text at its full
// record width, so that a cut one character too wide or a column one off
// shows.
TEST_F(ArticleListFilesTest, EveryColumnAndCutOfTheThreeLists) {
    ArticleRecord a = article("ABCDEFGHIJKLM");
    a.package1 = "P234567890ABCD";
    a.package2 = "Q2";
    a.value1 = "V234567890ABCD";
    a.value2 = "W2";
    a.description1 = "Elko 100µF Gehäuse 5mm rund ab"_dos;
    a.description2 = "123456789012345678901234567890";
    a.assemblyPrice = 0.05f;
    a.supplier1 = "Reichelt Elektr";
    a.orderNumber1 = "ORD-1234567890X";
    a.price1 = 1.5f;
    a.supplier2 = "Conrad";
    a.orderNumber2 = "C-99";
    a.price2 = 12.5f;
    a.supplier3 = "Farnell";
    a.orderNumber3 = "F-9233440";
    a.price3 = 2.25f;
    a.quantity = 12;
    a.location = "R12-3";
    a.changeDate = "07.03.04";
    writeLists({a});

    const std::string description1 = "Elko 100\xB5" "F Geh\xE4use 5mm rund ab";
    EXPECT_EQ(lines("ArtiDru1.txt"),
              (Lines{shortHeader, "",
                     at({{5, "ABCDEFGH"}, {14, "P23456789"}, {24, "V234567890"}, {36, "R12-3"}, {48, description1}}),
                     "\f"}));
    EXPECT_EQ(lines("ArtiDru2.txt"),
              (Lines{stockHeader, "",
                     at({{5, "ABCDEFGH"}, {14, "P23456789"}, {24, "V234567890"}, {35, "   12"}, {41, "  1.50"},
                         {49, "R12-"}, {53, "Reichelt E"}, {64, "ORD-1234567890X"}}),
                     "", at({{10, "Gesamt-Artikel-Wert :"}, {36, "     18.00"}}), "\f"}));
    EXPECT_EQ(lines("ArtiDru3.txt"),
              (Lines{"Erstellt am: 24.06.2006 14:30", "", fullTitle,
                     at({{1, "ABCDEFGHIJKLM"}, {14, "P234567890ABCD"}, {29, "V234567890ABCD"}, {44, "   12"},
                         {50, "R12-3"}, {56, description1}, {87, "123456789012345678901234567890"}, {118, " 0.05"},
                         {124, "Reichelt Elektr"}, {140, "ORD-1234567890X"}, {156, "  1.50"}, {164, "Conrad"},
                         {180, "C-99"}, {197, " 12.50"}, {204, "Farnell"}, {220, "F-9233440"}, {236, "  2.25"}, {244, "  0.00"},
                         {251, "07.03.04"}})}));
    EXPECT_EQ(lines("ArtiDru3.txt").back().size(), 258u);
    EXPECT_EQ(dir.read("ARTIKEL3.DAT"),
              std::string("\"ABCDEFGHIJKLM\",\"P234567890ABCD\",\"Q2\",\"V234567890ABCD\",\"W2\","
                          "\"Elko 100µF Gehäuse 5mm rund ab\",\"123456789012345678901234567890\",\"ST29\",.05,"
                          "\"Reichelt Elektr\",\"ORD-1234567890X\",1.5,\"Conrad\",\"C-99\",12.5,\"Farnell\",\"F-9233440\",2.25,12,"
                          "\"R12-3\",0,\"07.03.04\"\r\n"_dos));
}

// An '@' leaves a list line in its conversion wherever it stands in a text
// (the first byte, inside or after the first eight, a short text), and the
// rest of the line moves up; a DEL and plain ASCII stay as they are.
TEST_F(ArticleListFilesTest, AnAtSignWhereverItStandsIsDroppedByTheConversion) {
    const char* const descriptions[] = {"@2345678901", "1234567@90", "12345678@", "ab@", "plain text 12345"};
    std::vector<ArticleRecord> records;
    for (const char* description : descriptions) {
        ArticleRecord a = article(std::to_string(records.size() + 1));
        a.package1 = "P\x7F";
        a.description1 = description;
        a.location = records.size() == 3 ? "R1@" : "R1";
        records.push_back(a);
    }
    writeLists(records);
    Lines expected{shortHeader, ""};
    for (std::size_t n = 0; n < records.size(); ++n) {
        std::string line = at({{5, std::to_string(n + 1)}, {14, "P\x7F"}, {36, records[n].location},
                               {48, descriptions[n]}});
        std::erase(line, '@');
        expected.push_back(line);
    }
    expected.push_back("\f");
    EXPECT_EQ(lines("ArtiDru1.txt"), expected);
}

// Article numbers sort as text; the time-named copy is of the unsorted file;
// a record without the tag is listed like the others.
TEST_F(ArticleListFilesTest, SortedAsTextCopyUnsortedTagNotChecked) {
    ArticleRecord untagged = article("100");
    untagged.tag = "XXXX";
    // Bytes from 0x80 on sort after the ASCII ones, in the first eight bytes of a line too.
    writeLists({article("9"), article("\x8E" "1"), article("10"), article("11"), untagged, article("Z1")});

    auto datLine = [](std::string_view number, std::string_view tag = "ST29") {
        return "\"" + std::string(number) + "\",\"\",\"\",\"\",\"\",\"\",\"\",\"" + std::string(tag) +
               "\",0,\"\",\"\",0,\"\",\"\",0,\"\",\"\",0,0,\"\",0,\"\"\r\n";
    };
    const std::string unsorted = datLine("9") + datLine("\x8E" "1") + datLine("10") + datLine("11") +
                                 datLine("100", "XXXX") + datLine("Z1");
    EXPECT_EQ(dir.read("ARTIKEL3.DAT"), unsorted);
    EXPECT_EQ(dir.read("Ar3-3005.dat"), unsorted);
    EXPECT_EQ(dir.read("Artikel3.sor"), datLine("10") + datLine("100", "XXXX") + datLine("11") + datLine("9") +
                                            datLine("Z1") + datLine("\x8E" "1"));
    const Lines list1 = lines("ArtiDru1.txt");
    ASSERT_EQ(list1.size(), 9u);
    auto shortLine = [](std::string_view number) { return at({{5, number}, {14, ""}, {24, ""}, {36, ""}, {48, ""}}); };
    EXPECT_EQ(Lines(list1.begin() + 2, list1.begin() + 6),
              (Lines{shortLine("10"), shortLine("100"), shortLine("11"), shortLine("9")}));
}

// A quantity of 100000 or more and an assembly price of 100 or more overflow
// their masks and push the next column onto a line of its own.
TEST_F(ArticleListFilesTest, OverflowingNumbersPushTheRestOfTheLineOntoANewLine) {
    ArticleRecord a = article("7");
    a.package1 = "DIL8";
    a.value1 = "NE555";
    a.quantity = 100000;
    a.price1 = 0.25f;
    a.location = "K1";
    a.supplier1 = "Reichelt";
    a.orderNumber1 = "NE 555";
    a.description1 = "Timer";
    a.assemblyPrice = 100;
    a.changeDate = "01.02.03";
    writeLists({a});

    EXPECT_EQ(lines("ArtiDru2.txt"),
              (Lines{stockHeader, "", at({{5, "7"}, {14, "DIL8"}, {24, "NE555"}, {35, "%100000"}}),
                     blanks(40) + at({{1, "  0.25"}, {9, "K1"}, {13, "Reichelt"}, {24, "NE 555"}}), "",
                     at({{10, "Gesamt-Artikel-Wert :"}, {36, "  25000.00"}}), "\f"}));
    EXPECT_EQ(lines("ArtiDru3.txt"),
              (Lines{"Erstellt am: 24.06.2006 14:30", "", fullTitle,
                     at({{1, "7"}, {14, "DIL8"}, {29, "NE555"}, {44, "%100000"}}),
                     blanks(49) + at({{1, "K1"}, {7, "Timer"}, {38, ""}, {69, "%100.00"}}),
                     blanks(123) + at({{1, "Reichelt"}, {17, "NE 555"}, {33, "  0.25"}, {41, ""}, {57, ""},
                                       {74, "  0.00"}, {81, ""}, {97, ""}, {113, "  0.00"}, {121, "  0.00"},
                                       {128, "01.02.03"}})}));
}

// The total of list 2 is summed in single precision: at a million, an
// amount of 0.03 is below half a step of a float and adds nothing, where a
// double would keep it. A negative quantity lowers the total.
TEST_F(ArticleListFilesTest, TotalInSinglePrecisionNegativeQuantityLowersIt) {
    ArticleRecord big = article("0");
    big.quantity = 10000;
    big.price1 = 100;
    std::vector<ArticleRecord> records{big};
    for (int n = 1; n <= 10; ++n) {
        ArticleRecord small = article("1-" + std::to_string(n + 10));
        small.quantity = 1;
        small.price1 = 0.03f;
        records.push_back(small);
    }
    ArticleRecord taken = article("2");
    taken.quantity = -3;
    taken.price1 = 2.5f;
    taken.rZahl = -5;
    records.push_back(taken);
    writeLists(records);

    const Lines list2 = lines("ArtiDru2.txt");
    ASSERT_EQ(list2.size(), 17u);
    EXPECT_EQ(list2[2], at({{5, "0"}, {14, ""}, {24, ""}, {35, "10000"}, {41, "100.00"}, {49, ""}, {53, ""}, {64, ""}}));
    EXPECT_EQ(list2[13], at({{5, "2"}, {14, ""}, {24, ""}, {35, "   -3"}, {41, "  2.50"}, {49, ""}, {53, ""}, {64, ""}}));
    EXPECT_EQ(list2[15], at({{10, "Gesamt-Artikel-Wert :"}, {36, " 999992.50"}}));
    const Lines list3 = lines("ArtiDru3.txt");
    ASSERT_EQ(list3.size(), 15u);
    EXPECT_EQ(list3[14].substr(243, 6), " -5.00");
}

// A description with double quotes no longer puts the fields after it out
// of step: they stand in their columns with their values.
TEST_F(ArticleListFilesTest, QuotesInATextKeepTheFieldsAfterItInStep) {
    ArticleRecord a = article("Q1");
    a.package1 = "3,5mm";
    a.description1 = "Buchse 3,5\" \"gold\"";
    a.supplier1 = "Reichelt";
    a.quantity = 4;
    a.price1 = 1.25f;
    a.location = "B2";
    a.supplier3 = "Farnell";
    a.orderNumber3 = "9233440";
    writeLists({a});
    EXPECT_EQ(lines("ArtiDru3.txt")[3].substr(203, 23), at({{1, "Farnell"}, {17, "9233440"}}));
    EXPECT_NE(dir.read("Artikel3.sor").find("\"Buchse 3,5\"\" \"\"gold\"\"\",\"\",\"ST29\",0,\"Reichelt\""),
              std::string::npos);
    EXPECT_EQ(lines("ArtiDru1.txt")[2],
              at({{5, "Q1"}, {14, "3,5mm"}, {24, ""}, {36, "B2"}, {48, "Buchse 3,5\" \"gold\""}}));
    EXPECT_EQ(lines("ArtiDru2.txt")[2],
              at({{5, "Q1"}, {14, "3,5mm"}, {24, ""}, {35, "    4"}, {41, "  1.25"}, {49, "B2"}, {53, "Reichelt"},
                  {64, ""}}));
    EXPECT_EQ(lines("ArtiDru2.txt")[4], at({{10, "Gesamt-Artikel-Wert :"}, {36, "      5.00"}}));
}

// The lists show what a reader of the sorted file reads, which drops code 0,
// however the lines are taken apart on the way. A Ctrl-Z inside a quoted
// text is a character of it: the record prints with its text as stored, and
// the lists after it are whole (the Windows conversion reads them whole).
TEST_F(ArticleListFilesTest, CodeZeroIsDroppedAndACtrlZInATextIsKept) {
    ArticleRecord zero = article("1");
    zero.description1 = std::string("ab\0cd", 5);
    writeLists({article("2"), zero});
    EXPECT_EQ(lines("ArtiDru1.txt")[2], at({{5, "1"}, {14, ""}, {24, ""}, {36, ""}, {48, "abcd"}}));
    EXPECT_EQ(lines("ArtiDru1.txt")[3], at({{5, "2"}, {14, ""}, {24, ""}, {36, ""}, {48, ""}}));

    ArticleRecord ctrlZ = article("1");
    ctrlZ.description1 = "ab\x1A" "cd";
    ctrlZ.supplier1 = "Reichelt";
    ctrlZ.quantity = 2;
    ctrlZ.price1 = 1.5f;
    writeLists({article("2"), ctrlZ, article("3")});
    EXPECT_EQ(lines("ArtiDru1.txt")[2], at({{5, "1"}, {14, ""}, {24, ""}, {36, ""}, {48, "ab\x1A" "cd"}}));
    EXPECT_EQ(lines("ArtiDru1.txt")[4], at({{5, "3"}, {14, ""}, {24, ""}, {36, ""}, {48, ""}}));
    EXPECT_EQ(lines("ArtiDru2.txt")[2],
              at({{5, "1"}, {14, ""}, {24, ""}, {35, "    2"}, {41, "  1.50"}, {49, ""}, {53, "Reichelt"}, {64, ""}}));
    EXPECT_EQ(lines("ArtiDru2.txt")[6], at({{10, "Gesamt-Artikel-Wert :"}, {36, "      3.00"}}));
    // The Ctrl-Z moves no column, so what follows it in list 3 stands one byte further on.
    const std::string full = lines("ArtiDru3.txt")[3];
    EXPECT_EQ(full.substr(55, 6), "ab\x1A" "cd ");
    EXPECT_EQ(full.substr(123 + 1, 8), "Reichelt");
    EXPECT_EQ(lines("ArtiDru3.txt").size(), 6u);
}

// Characters the lists have in the Windows character set come out as its
// own: °, typed on the screen as CP437's 0xF8, and ±, ²; Ω, which it lacks,
// as R.
TEST_F(ArticleListFilesTest, CharactersComeOutInTheWindowsCharacterSet) {
    ArticleRecord a = article("1");
    a.value1 = "10 kΩ"_dos;
    a.description1 = "105 °C ±5% 2,5mm²"_dos;
    writeLists({a});
    EXPECT_EQ(lines("ArtiDru1.txt")[2], at({{5, "1"}, {14, ""}, {24, "10 kR"}, {36, ""}, {48, "105 \xB0" "C \xB1" "5% 2,5mm\xB2"}}));
}

// The lists of a file larger than the pieces it is read in: every record
// once, in its place.
TEST_F(ArticleListFilesTest, EveryRecordOnceAcrossTheReadPieces) {
    constexpr int count = 4100;
    auto number = [](int n) {
        const std::string digits = std::to_string(n);
        return "N" + std::string(5 - digits.size(), '0') + digits;
    };
    std::vector<ArticleRecord> records;
    for (int n = 1; n <= count; ++n) records.push_back(article(number(n)));
    records.back().package1 = "last";
    writeLists(records);
    const Lines list3 = lines("ArtiDru3.txt");
    ASSERT_EQ(list3.size(), 3u + count);
    for (int n = 1; n <= count; ++n)
        ASSERT_EQ(list3[static_cast<std::size_t>(2 + n)].substr(0, 6), number(n)) << "record " << n;
    const std::string unsorted = dir.read("ARTIKEL3.DAT");
    EXPECT_EQ(unsorted, dir.read("Artikel3.sor"));
    EXPECT_EQ(std::count(unsorted.begin(), unsorted.end(), '\n'), count);
    EXPECT_EQ(program.recordBuffer.package1, fitField("last", 14));
}

struct PageCase {
    int articles;
    Lines shortTail;  // list 1 from its 30th article line on
    Lines stockTail;  // list 2 likewise
};

// With 30 lines per page, lists 1 and 2 break after every 30th article
// line, also when that was the last one; list 3 has no page breaks.
TEST_F(ArticleListFilesTest, PageBreaksOnListsOneAndTwoOnly) {
    program.settings.linesPerPage = 30;
    auto number = [](int n) { return std::string(n < 10 ? "A0" : "A") + std::to_string(n); };
    auto shortLine = [&](int n) { return at({{5, number(n)}, {14, ""}, {24, ""}, {36, ""}, {48, ""}}); };
    auto stockLine = [&](int n) {
        return at({{5, number(n)}, {14, ""}, {24, ""}, {35, "    1"}, {41, "  2.00"}, {49, ""}, {53, ""}, {64, ""}});
    };
    auto total = [](std::string_view value) { return at({{10, "Gesamt-Artikel-Wert :"}, {36, value}}); };
    const PageCase cases[] = {
        {31,
         {shortLine(30), "\f", shortHeader, "", shortLine(31), "\f"},
         {stockLine(30), "\f", stockHeader, "", stockLine(31), "", total("     62.00"), "\f"}},
        {30,
         {shortLine(30), "\f", shortHeader, "", "\f"},
         {stockLine(30), "\f", stockHeader, "", "", total("     60.00"), "\f"}},
    };
    for (const PageCase& c : cases) {
        std::vector<ArticleRecord> records;
        for (int n = c.articles; n >= 1; --n) {  // stored backwards, listed sorted
            ArticleRecord a = article(number(n));
            a.quantity = 1;
            a.price1 = 2;
            records.push_back(a);
        }
        writeLists(records);
        const Lines list1 = lines("ArtiDru1.txt");
        const Lines list2 = lines("ArtiDru2.txt");
        const Lines list3 = lines("ArtiDru3.txt");
        ASSERT_GE(list1.size(), 32u);
        ASSERT_GE(list2.size(), 32u);
        EXPECT_EQ(Lines(list1.begin(), list1.begin() + 3), (Lines{shortHeader, "", shortLine(1)})) << c.articles;
        EXPECT_EQ(Lines(list1.begin() + 31, list1.end()), c.shortTail) << c.articles;
        EXPECT_EQ(Lines(list2.begin() + 31, list2.end()), c.stockTail) << c.articles;
        EXPECT_EQ(list3.size(), 3u + static_cast<std::size_t>(c.articles)) << c.articles;
        EXPECT_EQ(dir.read("ArtiDru3.txt").find('\f'), std::string::npos) << c.articles;
    }
}

}  // namespace
