#pragma once
// The article file held against the other programs that use it while the
// spreadsheet forms read or replace it: shared while an export reads it,
// exclusive while an import reads, checks and replaces it. The lock is an
// open-file-description lock over the whole file, released with the object.

#include <functional>
#include <string>

#include "articles/article_file.h"

class ArticleFileHold {
public:
    ArticleFileHold() = default;
    explicit ArticleFileHold(int descriptor) : descriptor_(descriptor) {}
    ArticleFileHold(ArticleFileHold&& other) noexcept;
    ArticleFileHold& operator=(ArticleFileHold&& other) noexcept;
    ArticleFileHold(const ArticleFileHold&) = delete;
    ArticleFileHold& operator=(const ArticleFileHold&) = delete;
    ~ArticleFileHold();
    void release();

private:
    int descriptor_ = -1;
};

enum class HoldFor {
    exporting,  // shared: other readers go on reading
    importing,  // exclusive
};

// The article file opened with open and held; waits a few seconds at most
// for the other programs, then a FileFailure naming the file.
//
// An import puts a new file in the old one's place: a program that waited
// for the lock of the old file would hold a file no name leads to any more.
// So when the file held is no longer the one at its path, the path is
// opened and held again.
ArticleFileHold openAndHold(ArticleFile& file, const std::function<ArticleFile()>& open, HoldFor purpose);
