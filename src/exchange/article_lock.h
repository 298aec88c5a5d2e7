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
    ArticleFileHold& operator=(ArticleFileHold&& other) noexcept;
    ArticleFileHold(const ArticleFileHold&) = delete;
    ArticleFileHold& operator=(const ArticleFileHold&) = delete;
    ~ArticleFileHold();
    void release();

private:
    int descriptor_ = -1;
};

// Waits a few seconds at most for the other programs; then a FileFailure
// naming shownName.
//
// An import puts a new file in the old one's place: a program that waited
// for the lock of the old file holds a file no name leads to any more. So
// after taking the lock, the caller asks holdsCurrentFile and, when it does
// not, opens the name again.
ArticleFileHold holdArticleFileForExport(int descriptor, const std::string& shownName);
ArticleFileHold holdArticleFileForImport(int descriptor, const std::string& shownName);

// Whether the open descriptor is still the file at path.
bool holdsCurrentFile(int descriptor, const std::string& path);
