// The article lines of the three lists laid from cells of the texts' Windows
// forms are what the general way gives: each line built in the DOS code page
// through the file rules of LineBuilder and converted as a list is.

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "articles/article_list_writer.h"
#include "platform/clock.h"
#include "platform/windows_codepage.h"
#include "support/temp_dir.h"

namespace {

// The three lists' converted text for the articles, fewer than fill a piece
// of a list (which would go to its file). With general, each list holds the
// start of a line (a CR) before each article, so that the article's line is
// built in the DOS code page; those lines are then converted together.
std::vector<std::string> listTexts(const TempDir& dir, const std::vector<SortLine>& articles, bool general) {
    const Clock clock = fixedClock(2006, 6, 24, 14, 30);
    ArticleListState lists({dir.file("1.txt"), dir.file("2.txt"), dir.file("3.txt")}, clock, "24.06.2006", 1e6f);
    ConvertingList* const all[] = {&lists.shortList, &lists.stockList, &lists.fullList};
    std::vector<std::string> dosLines(std::size(all));
    for (const SortLine& article : articles) {
        for (ConvertingList* list : all)
            if (general) list->dosText.text = "\r";
        writeArticleEntry(lists, article);
        for (std::size_t i = 0; general && i < std::size(all); ++i) {
            EXPECT_TRUE(all[i]->windowsText.text.empty());
            dosLines[i] += all[i]->dosText.text.substr(1);
        }
    }
    std::vector<std::string> texts;
    for (std::size_t i = 0; i < std::size(all); ++i) {
        if (general) {
            texts.push_back(ansiText(dosLines[i]));
        } else {
            EXPECT_TRUE(takeWindowsLines(*all[i]));
            texts.push_back(all[i]->windowsText.text);
        }
    }
    return texts;
}

TEST(ArticleListLines, LaidFromCellsAsTheGeneralWayBuildsThem) {
    // Texts at, below and beyond every cut, umlauts, ß and Ω, an '@' and
    // control bytes (which only the conversion of whole lines takes),
    // numbers at the edges of their masks and beyond them.
    const std::string_view texts[] = {"",
                                      "1",
                                      "abc",
                                      "abcd",
                                      "4711",
                                      "0805 SMD",
                                      "Gr\xE1\x94\xE1\x65 \x84\x81",  // Größe äü
                                      "330\xEA",                        // 330Ω
                                      "Ohm \xEA",                        // Ohm Ω
                                      "a@b",
                                      "x\ty",
                                      "Ctrl-Z \x1A",
                                      "Widerstand Metallschicht 0,6W 1% 50ppm",
                                      "123456789012345678901234567890123",
                                      "  blanks  inside  ",
                                      "\xFF\x80\xB0\xA7"};
    const float numbers[] = {0, 1, -1, 0.005f, 0.015f, 99.995f, 999.99f, 999.995f, -99.99f, -99.995f,
                             12345, 99999, 100000, -9999, -10000, 1e9f, -1e-9f, 3.4e38f, 0.1f + 0.2f};
    std::mt19937 random(20261224);
    const auto text = [&] { return texts[random() % std::size(texts)]; };
    const auto number = [&] { return numbers[random() % std::size(numbers)]; };
    for (int round = 0; round < 6; ++round) {
        std::vector<SortLine> articles;
        for (int i = 0; i < 500; ++i) {
            SortLine a;
            for (std::string_view* field : {&a.articleNumber, &a.package1, &a.value1, &a.location, &a.description1,
                                            &a.description2, &a.supplier1, &a.orderNumber1, &a.supplier2,
                                            &a.orderNumber2, &a.supplier3, &a.orderNumber3, &a.changeDate})
                *field = random() % 4 == 0 ? text() : texts[random() % 6];
            for (float* field : {&a.quantity, &a.price1, &a.assemblyPrice, &a.price2, &a.price3, &a.rZahl})
                *field = random() % 4 == 0 ? number() : static_cast<float>(random() % 10000) / 100.0f;
            articles.push_back(a);
        }
        const TempDir quick, general;
        const std::vector<std::string> laid = listTexts(quick, articles, false);
        const std::vector<std::string> built = listTexts(general, articles, true);
        for (std::size_t list = 0; list < laid.size(); ++list)
            ASSERT_EQ(laid[list], built[list]) << "list " << list + 1;
    }
}

}  // namespace
