#pragma once
// Whether the article file can be read whole, for the operations that must
// not act on part of it (the stock booking of a run): the file exists, ends
// at a record's end, and every record carries the tag "ST29".

#include <filesystem>

// Throws a FileFailure naming the first fault; reads the file in pieces and
// writes nothing (a missing file is not created).
void requireWholeArticleFile(const std::filesystem::path& workDir);

struct ArticleFile;
// The same for a file already open (and locked by the caller).
void requireWholeArticleFile(const ArticleFile& file);
