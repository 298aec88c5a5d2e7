#pragma once
// The article file "StArti32.txt": fixed 258-byte records, numbered from 1,
// no header. Every record is written whole with one positioned write and is
// on disk before the operation goes on, so a crash never leaves half a record.

#include <array>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>

#include "articles/article_record.h"
#include "platform/file_lock.h"

inline constexpr std::string_view articleFileName = "StArti32.txt";
inline constexpr std::string_view articleTag = "ST29";

using ArticleBytes = std::array<char, articleRecordSize>;

// Every text blank at its full width, every number 0: the record buffer at
// program start.
ArticleRecord blankArticle();

// The 258 stored bytes: texts cut or blank-filled to their width, numbers as
// little-endian IEEE single and int16. The tag is stored as the record holds it.
ArticleBytes encodeArticle(const ArticleRecord& record);

// The record as stored: texts at full width, trailing blanks kept.
ArticleRecord decodeArticle(std::span<const char, articleRecordSize> bytes);
// The same into record, whose texts keep their room: for a buffer filled
// again and again.
void decodeArticle(std::span<const char, articleRecordSize> bytes, ArticleRecord& record);
// The same fields viewed in the bytes, which must outlive the view.
ArticleView viewArticle(std::span<const char, articleRecordSize> bytes);
// The record's own fields viewed in it, each text as long as the record
// holds it.
ArticleView viewArticle(const ArticleRecord& record);

// An open article file. Closing happens when the object goes out of scope
// (or earlier through closeArticleFile), on every path out of an operation.
struct ArticleFile {
    ArticleFile() = default;
    ArticleFile(int descriptor, std::filesystem::path filePath, int recordCount);
    ArticleFile(ArticleFile&& other) noexcept;
    ArticleFile& operator=(ArticleFile&& other) noexcept;
    ArticleFile(const ArticleFile&) = delete;
    ArticleFile& operator=(const ArticleFile&) = delete;
    ~ArticleFile();

    int fd = -1;
    std::filesystem::path path;
    int count = 0;  // whole records; grows when a record is appended
};

// Opens "StArti32.txt" in workDir (found without regard to letter case) for
// reading and writing; a missing file is created empty with that spelling.
ArticleFile openArticleFile(const std::filesystem::path& workDir);

// Opens the file only when it exists (a FileFailure otherwise): for reading
// under a shared lock, for reading and writing under an exclusive one, which
// is taken before the records are counted. The lock is held until the file
// is closed.
struct LockedArticleFile {
    ArticleFile file;
    FileLock lock;
};
LockedArticleFile openExistingArticleFile(const std::filesystem::path& workDir, LockMode mode);

// Other programs may use the file at the same time. A read that must see the
// records as one whole, and every change, holds a lock on the file
// meanwhile; taking it counts the records anew, as the file holds them now.
// When an import has put a new file in the old one's place meanwhile, the
// new one is opened (as the old one was) and locked instead.
FileLock lockArticleFile(ArticleFile& file, LockMode mode);

// The whole records in the file when it was opened, plus those appended since.
int articleCount(const ArticleFile& file);

// Copies record n (1 ... count) into buffer.
void readArticle(ArticleFile& file, int n, ArticleRecord& buffer);

// Stores buffer as record n (1 ... count + 1; count + 1 appends, over a partial
// tail if there is one), always with the tag "ST29", and flushes it to disk
// unless the caller flushes later (flushArticleFile). An append that fails
// cuts the file back to its last whole record.
enum class ArticleFlush { now, later };
void writeArticle(ArticleFile& file, int n, const ArticleRecord& buffer, ArticleFlush flush = ArticleFlush::now);

// Waits until every record written is on disk.
void flushArticleFile(ArticleFile& file);

// The record a save writes when the file may have changed since the user was
// shown loaded: each field the user changed (edited differs from loaded,
// byte for byte) from edited, every other field as current holds it now.
ArticleRecord mergeChangedFields(const ArticleRecord& loaded, const ArticleRecord& edited,
                                 const ArticleRecord& current);

void closeArticleFile(ArticleFile& file);

// Whether the record carries the tag "ST29" that marks a record of this format.
bool hasArticleTag(const ArticleRecord& record);

// The end of the program for a record n without the tag, met by a reader that
// checks it: a ProgramEnd naming the file and the record, so that the user
// learns after the terminal is restored what is wrong. Nothing is written.
[[noreturn]] void endOnDamagedArticle(const ArticleFile& file, int n);

// Records first ... last (within 1 ... count) as stored, into out.
void readArticleRange(ArticleFile& file, int first, int last, char* out);
