// make_articles <source.txt> <StArti32.txt>: builds an article file from its
// readable text form (see src/articles/article_source.h).

#include <fstream>
#include <iostream>

#include "articles/article_source.h"
#include "platform/failures.h"
#include "platform/file_io.h"

// Exits with 0 on success, 1 when reading, parsing or writing fails, and 2 on wrong usage.
int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: make_articles <source.txt> <StArti32.txt>\n";
        return 2;
    }
    try {
        const std::string text = readWholeFile(argv[1]);
        const ArticleSource source = parseArticleSource(text);
        // Warnings go to the error stream but do not stop the build.
        for (const std::string& warning : source.warnings) std::cerr << argv[1] << ": " << warning << "\n";
        const std::string bytes = articleFileBytes(source.articles);
        // Opening truncates the target, so this comes after parsing and encoding: a faulty source
        // leaves an existing article file as it was.
        std::ofstream out(argv[2], std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        // Closing flushes the buffered bytes, so a late write error shows in the stream state only
        // after this.
        out.close();
        if (!out) {
            std::cerr << "make_articles: cannot write " << argv[2] << "\n";
            return 1;
        }
        std::cout << argv[2] << ": " << source.articles.size() << " articles\n";
    } catch (const ArticleSourceError& error) {
        std::cerr << argv[1] << ": " << error.what() << "\n";
        return 1;
    } catch (const FileFailure&) {
        std::cerr << "make_articles: cannot read " << argv[1] << "\n";
        return 1;
    }
    return 0;
}
