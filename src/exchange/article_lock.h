#pragma once
// The article file held against the other programs that use it while the
// spreadsheet forms read or replace it: shared while an export reads it,
// exclusive while an import reads, checks and replaces it. The lock is an
// open-file-description lock over the whole file, released with the object.

#include <string>

class ArticleFileHold {
public:
    ArticleFileHold() = default;
    explicit ArticleFileHold(int descriptor) : descriptor_(descriptor) {}
    ArticleFileHold(ArticleFileHold&& other) noexcept;
    ArticleFileHold& operator=(ArticleFileHold&&) = delete;
    ArticleFileHold(const ArticleFileHold&) = delete;
    ArticleFileHold& operator=(const ArticleFileHold&) = delete;
    ~ArticleFileHold();

private:
    int descriptor_ = -1;
};

// Waits a few seconds at most for the other programs; then a FileFailure
// naming shownName.
ArticleFileHold holdArticleFileForExport(int descriptor, const std::string& shownName);
ArticleFileHold holdArticleFileForImport(int descriptor, const std::string& shownName);
