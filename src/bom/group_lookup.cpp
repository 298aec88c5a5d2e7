/*
 * Answers every group from one shared search, run at the first key of 0 or more and kept in
 * lookup.found.
 */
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
        match.stored = found.matches[k];
        match.matchedArticleNumber = trimmedView(viewArticle(match.stored).articleNumber, Trim::Right);
        decodeArticle(match.stored, buffer);
    } else if (found.recordCount > 0) {
        // Without a match the last record is left in the buffer; when recordCount is 0 the buffer
        // stays untouched.
        decodeArticle(found.lastRecord, buffer);
    }
    return match;
}
