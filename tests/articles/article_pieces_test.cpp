/*
 * Checks that an article file read through readInPieces yields each record exactly as it is
 * stored, whether the records are asked for in order or with jumps. storedArticle gives the raw
 * bytes of a record and takeArticle fills a record buffer.
 */
#include "articles/article_pieces.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "articles/stocked_article.h"
#include "support/article_store.h"

namespace {

// Two pieces and a part of a third, with a partial record after the last.
TEST(ArticlePieces, EveryRecordAsStoredInAnyOrder) {
    TempDir dir;
    const int count = 2 * 4096 + 5;
    const std::vector<ArticleRecord> records = numberedArticles(count);
    storeArticles(dir, records, "tail");
    const std::string bytes = dir.read("StArti32.txt");
    ArticleFile file = openArticleFile(dir.path);
    ArticlePieces pieces = readInPieces(file);
    const auto expectRecord = [&](int n) {
        const std::string stored(storedArticle(pieces, n), articleRecordSize);
        ASSERT_EQ(stored, bytes.substr(static_cast<std::size_t>(n - 1) * articleRecordSize, articleRecordSize)) << n;
    };
    for (int n = 1; n <= count; ++n) expectRecord(n);
    // Jumps over the piece borders in both directions, so pieces already left must be read again.
    for (const int n : {4096, 4097, 1, count, 4097, 4096, 8193, 2}) expectRecord(n);

    ArticleRecord buffer = blankArticle();
    // The loop ended on record 2, so this goes back to the last piece before the record is taken
    // from it.
    storedArticle(pieces, count);
    takeArticle(pieces, count, buffer);
    EXPECT_EQ(storedBytes(buffer), storedBytes(records.back()));
}

}  // namespace
