#include "bom/group_lookup.h"

#include "console/text_ops.h"

ArticleMatch lookUpGroup(GroupLookup& lookup, int key, ArticleRecord& buffer) {
    ArticleMatch match;
    if (key < 0) return match;
    if (!lookup.found)
        lookup.found = lookup.heldFile ? findFirstMatches(*lookup.heldFile, lookup.keys)
                                       : findFirstMatches(lookup.workDir, lookup.keys);
    const FirstMatches& found = *lookup.found;
    const auto k = static_cast<std::size_t>(key);
    if (found.matchRecord[k] != 0) {
        match.found = 1;
        match.recordNumber = found.matchRecord[k];
        match.record = decodeArticle(found.matches[k]);
        match.matchedArticleNumber = trimBlanks(match.record.articleNumber, Trim::Right);
        buffer = match.record;
    } else if (found.recordCount > 0) {
        if (!lookup.lastArticle) lookup.lastArticle = decodeArticle(found.lastRecord);
        buffer = *lookup.lastArticle;
    }
    return match;
}
