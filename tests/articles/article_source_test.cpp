/*
 * Checks parseArticleSource, which reads articles from text lines with fields divided by "|", and
 * articleFileBytes, which turns them into records of 258 bytes. Comment lines and blank lines
 * yield no article, texts that are too long are cut with a warning, and other faults throw an
 * ArticleSourceError naming the line.
 */
#include "articles/article_source.h"

#include <gtest/gtest.h>

#include "articles/article_file.h"
#include "platform/codepage.h"

namespace {

TEST(ArticleSource, BuildsTheRecordBytes) {
    const std::string source =
        "# Artikel der Werkstatt\n"
        "\n"
        "  # eingerückter Kommentar\r\n"
        "1001 | 0204/5 | 0207/10 | 10k | 10K | Widerstand 10 kΩ 0,25 W | Metallschicht 1% | 0.015 |"
        " Reichelt | METALL 10,0K | 0.082 | Bürklin | 37 E 410 | 0.1 | | | 0 | 850 | A01 | 0 | 07.03.04\r\n"
        "1002|TO92||BC547|BC547B|NPN-Transistor 45 V 0,1 A|||||1.25|||||||-4|B3|-7|\n";
    const ArticleSource parsed = parseArticleSource(source);
    ASSERT_EQ(parsed.articles.size(), 2u);
    EXPECT_TRUE(parsed.warnings.empty());

    const std::string bytes = articleFileBytes(parsed.articles);
    ASSERT_EQ(bytes.size(), 2 * 258u);
    const std::string_view first(bytes.data(), 258);
    EXPECT_EQ(first.substr(0, 69), "1001         0204/5        0207/10       10k           10K           ");
    EXPECT_EQ(first.substr(69, 30), "Widerstand 10 kΩ 0,25 W       "_dos);
    EXPECT_EQ(first.substr(129, 4), "ST29");
    // Prices are four-byte floats with the lowest byte first: 0.015 is 0x3C75C28F and so begins
    // with 8F.
    EXPECT_EQ(first.substr(133, 4), std::string_view("\x8F\xC2\x75\x3C", 4));  // 0.015
    EXPECT_EQ(first.substr(171, 15), "Bürklin        "_dos);
    EXPECT_EQ(first.substr(239, 4), std::string_view("\x00\x80\x54\x44", 4));  // 850
    // The literal is split because the digits of the date would otherwise be read as part of the
    // \x00 escape. The length is given since the text contains zero bytes.
    EXPECT_EQ(first.substr(243, 15), std::string_view("A01  \x00\x00" "07.03.04", 15));

    const std::string_view second(bytes.data() + 258, 258);
    // Offset 27 follows the number of 13 bytes and the first package of 14; the empty second
    // package becomes blanks.
    EXPECT_EQ(second.substr(27, 14), std::string(14, ' '));
    EXPECT_EQ(second.substr(55, 14), "BC547B        ");
    EXPECT_EQ(second.substr(152, 15), std::string(15, ' '));
    EXPECT_EQ(second.substr(167, 4), std::string_view("\x00\x00\xA0\x3F", 4));  // 1.25
    EXPECT_EQ(second.substr(239, 4), std::string_view("\x00\x00\x80\xC0", 4));  // -4
    // -7 is 0xFFF9 as a two-byte integer, stored as F9 FF; the empty date fills the last eight
    // bytes with blanks.
    EXPECT_EQ(second.substr(248, 10), std::string_view("\xF9\xFF        ", 10));
}

TEST(ArticleSource, LongTextsAreCutWithAWarning) {
    const ArticleSource parsed =
        parseArticleSource("1|DIL08||NE555||Timer-Baustein NE555 bipolar, DIL-8||0||||||||||0||0|\n");
    ASSERT_EQ(parsed.articles.size(), 1u);
    ASSERT_EQ(parsed.warnings.size(), 1u);
    EXPECT_NE(parsed.warnings[0].find("line 1: description1"), std::string::npos);
    // The description has 35 characters and the field 30, so "DIL-8" is lost and the blank before
    // it stays.
    EXPECT_EQ(articleFileBytes(parsed.articles).substr(69, 30), "Timer-Baustein NE555 bipolar, ");
}

TEST(ArticleSource, FaultsNameTheLine) {
    // Each fault stands on the second line, after a comment, so comment lines must be counted.
    // 40000 is beyond 32767, the limit of a signed two-byte integer.
    const char* faulty[] = {
        "# Kommentar\n1|DIL08||NE555\n",                                          // too few fields
        "# Kommentar\n1|DIL08||NE555||||0,5||||||||||0||0|\n",                    // decimal comma
        "# Kommentar\n1|DIL08||NE555||Zeichen \xE2\x82\xAC||0||||||||||0||0|\n",  // euro sign
        "# Kommentar\n1|DIL08||NE555||||0||||||||||0||40000|\n",                  // rZahl out of range
    };
    for (const char* source : faulty) {
        try {
            parseArticleSource(source);
            ADD_FAILURE() << "accepted: " << source;
        } catch (const ArticleSourceError& error) {
            // Searching backwards from position 0 can only match at the very start of the message.
            EXPECT_EQ(std::string(error.what()).rfind("line 2: ", 0), 0u) << error.what();
        }
    }
}

}  // namespace
