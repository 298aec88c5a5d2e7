/*
 * Stores articles as records of fixed size and reads them back as records or as views. Two tables
 * describe the layout, and encoding, decoding, viewing and merging all run over them, so a field
 * moves in one place. An ArticleFile owns its descriptor and caches the number of records; locking
 * refreshes that number and follows the name if another file has taken its place. Work that must
 * not collide with another program therefore takes the lock first and then reads or writes. Record
 * numbers count from 1, and file failures are thrown.
 */
#include "articles/article_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <bit>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <utility>

#include "platform/codepage.h"
#include "platform/dos_names.h"
#include "platform/failures.h"
#include "platform/file_io.h"

namespace {

// Ties a text's bytes in the stored record to its member in ArticleRecord and in ArticleView. The
// member pointers let one loop serve all the texts.
struct TextField {
    std::string ArticleRecord::*member;
    std::string_view ArticleView::*view;
    std::size_t offset;
    std::size_t width;
};

// The same for a number stored as a four-byte float, so that no width is needed.
struct SingleField {
    float ArticleRecord::*member;
    float ArticleView::*view;
    std::size_t offset;
};

// The byte layout of a record, in one place for writing and reading.
constexpr TextField textFields[] = {
    {&ArticleRecord::articleNumber, &ArticleView::articleNumber, 0, 13},
    {&ArticleRecord::package1, &ArticleView::package1, 13, 14},
    {&ArticleRecord::package2, &ArticleView::package2, 27, 14},
    {&ArticleRecord::value1, &ArticleView::value1, 41, 14},
    {&ArticleRecord::value2, &ArticleView::value2, 55, 14},
    {&ArticleRecord::description1, &ArticleView::description1, 69, 30},
    {&ArticleRecord::description2, &ArticleView::description2, 99, 30},
    {&ArticleRecord::tag, &ArticleView::tag, 129, 4},
    {&ArticleRecord::supplier1, &ArticleView::supplier1, 137, 15},
    {&ArticleRecord::orderNumber1, &ArticleView::orderNumber1, 152, 15},
    {&ArticleRecord::supplier2, &ArticleView::supplier2, 171, 15},
    {&ArticleRecord::orderNumber2, &ArticleView::orderNumber2, 186, 15},
    {&ArticleRecord::supplier3, &ArticleView::supplier3, 205, 15},
    {&ArticleRecord::orderNumber3, &ArticleView::orderNumber3, 220, 15},
    {&ArticleRecord::location, &ArticleView::location, 243, 5},
    {&ArticleRecord::changeDate, &ArticleView::changeDate, 250, 8},
};

constexpr SingleField singleFields[] = {
    {&ArticleRecord::assemblyPrice, &ArticleView::assemblyPrice, 133},
    {&ArticleRecord::price1, &ArticleView::price1, 167},
    {&ArticleRecord::price2, &ArticleView::price2, 201},
    {&ArticleRecord::price3, &ArticleView::price3, 235},
    {&ArticleRecord::quantity, &ArticleView::quantity, 239},
};

// rZahl is in neither table: its two bytes lie between location, which ends at 243 + 5 = 248, and
// changeDate at 250. Code that goes through the whole record has to handle it separately.
constexpr std::size_t rZahlOffset = 248;
// Must agree with the tag's entry in textFields, since writeArticle puts the tag there directly.
constexpr std::size_t tagOffset = 129;

// The lowest byte goes first: 258, which is 0x0102, becomes 02 01 in two bytes.
void putLittleEndian(char* out, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out[i] = static_cast<char>((value >> (8 * i)) & 0xFF);
}

std::uint32_t getLittleEndian(const char* in, int bytes) {
    std::uint32_t value = 0;
    // The cast to unsigned char keeps a byte of 0x80 or more from being taken as negative.
    for (int i = 0; i < bytes; ++i) value |= std::uint32_t{static_cast<unsigned char>(in[i])} << (8 * i);
    return value;
}

// A stored single read for a view of many records: on a little-endian
// machine its bytes are the float's own.
float getSingle(const char* in) {
    if constexpr (std::endian::native == std::endian::little) {
        float value;
        std::memcpy(&value, in, sizeof value);
        return value;
    }
    return std::bit_cast<float>(getLittleEndian(in, 4));
}

// Record 1 starts at 0 and record 3 after two whole records. Both factors are widened before the
// multiplication, so the product is not computed in int.
off_t recordOffset(int n) { return static_cast<off_t>(n - 1) * static_cast<off_t>(articleRecordSize); }

// A wrong number is a caller's mistake and not a file failure, so it is thrown as another type,
// which the handlers for FileFailure let through. With a highest of 0 every number is refused.
void requireRecordNumber(int n, int highest, const char* operation) {
    if (n < 1 || n > highest)
        throw std::out_of_range(std::string(operation) + ": record " + std::to_string(n) + " of " +
                                std::to_string(highest));
}

}  // namespace

ArticleRecord blankArticle() {
    ArticleRecord record;
    // Full-width texts match what decoding gives, so a later decode into the record can copy in
    // place.
    for (const TextField& field : textFields) record.*field.member = std::string(field.width, ' ');
    return record;
}

ArticleBytes encodeArticle(const ArticleRecord& record) {
    ArticleBytes bytes;
    // Blanks come first because copy below does not pad: "AB" in the four-byte tag leaves two
    // blanks behind it. A text longer than its field is cut at the width.
    bytes.fill(' ');
    for (const TextField& field : textFields) {
        const std::string& text = record.*field.member;
        text.copy(bytes.data() + field.offset, field.width);
    }
    for (const SingleField& field : singleFields)
        putLittleEndian(bytes.data() + field.offset, std::bit_cast<std::uint32_t>(record.*field.member), 4);
    // The cast keeps the bit pattern of a negative number: -1 is stored as FF FF, and the cast to
    // int16_t when reading makes it -1 again.
    putLittleEndian(bytes.data() + rZahlOffset, static_cast<std::uint16_t>(record.rZahl), 2);
    return bytes;
}

ArticleRecord decodeArticle(std::span<const char, articleRecordSize> bytes) {
    ArticleRecord record;
    decodeArticle(bytes, record);
    return record;
}

void decodeArticle(std::span<const char, articleRecordSize> bytes, ArticleRecord& record) {
    // Unrolled as in viewArticle: a run decodes a record for every group.
#pragma GCC unroll 16
    for (const TextField& field : textFields) {
        std::string& text = record.*field.member;
        // A buffer decoded into before has every text at its width already:
        // copied over in place, without assign's general case.
        if (text.size() == field.width)
            std::memcpy(text.data(), bytes.data() + field.offset, field.width);
        else
            text.assign(bytes.data() + field.offset, field.width);
    }
    for (const SingleField& field : singleFields)
        record.*field.member = std::bit_cast<float>(getLittleEndian(bytes.data() + field.offset, 4));
    record.rZahl = static_cast<std::int16_t>(getLittleEndian(bytes.data() + rZahlOffset, 2));
}

// The view's texts point into bytes and own nothing, so the bytes must outlive the view and stay
// unchanged while it is used.
ArticleView viewArticle(std::span<const char, articleRecordSize> bytes) {
    ArticleView view;
    // Unrolled, the layout's offsets become constants: a view is made for
    // every article a list shows, and the loops cost several times the view.
#pragma GCC unroll 16
    for (const TextField& field : textFields) view.*field.view = std::string_view(bytes.data() + field.offset, field.width);
#pragma GCC unroll 8
    for (const SingleField& field : singleFields) view.*field.view = getSingle(bytes.data() + field.offset);
    view.rZahl = static_cast<std::int16_t>(getLittleEndian(bytes.data() + rZahlOffset, 2));
    return view;
}

// Here the texts point into the record's own strings at their present length, without padding.
// Changing or destroying the record can leave them dangling.
ArticleView viewArticle(const ArticleRecord& record) {
    ArticleView view;
    for (const TextField& field : textFields) view.*field.view = record.*field.member;
    for (const SingleField& field : singleFields) view.*field.view = record.*field.member;
    view.rZahl = record.rZahl;
    return view;
}

// Takes over the descriptor: the destructor closes it.
ArticleFile::ArticleFile(int descriptor, std::filesystem::path filePath, int recordCount)
    : fd(descriptor), path(std::move(filePath)), count(recordCount) {}

// The source is left with -1, so its destructor does not close the descriptor that has moved here.
ArticleFile::ArticleFile(ArticleFile&& other) noexcept
    : fd(std::exchange(other.fd, -1)), path(std::move(other.path)), count(other.count) {}

ArticleFile& ArticleFile::operator=(ArticleFile&& other) noexcept {
    // Without this test, assigning a file to itself would close its own descriptor.
    if (this != &other) {
        closeArticleFile(*this);
        fd = std::exchange(other.fd, -1);
        path = std::move(other.path);
        count = other.count;
    }
    return *this;
}

ArticleFile::~ArticleFile() { closeArticleFile(*this); }

namespace {

void countRecords(ArticleFile& file) {
    struct stat status {};
    if (::fstat(file.fd, &status) != 0) throw fileFailure(file.path, errno);
    // The division drops an incomplete tail: two and a half records count as 2.
    const auto records = static_cast<std::uintmax_t>(status.st_size) / articleRecordSize;
    // The limit keeps the number within int and leaves room for the count + 1 that appending uses.
    if (records > static_cast<std::uintmax_t>(INT32_MAX / 4)) throw fileFailure(file.path, EFBIG);
    file.count = static_cast<int>(records);
}

// Whether the name now leads to another file than the one open: an import
// has put a new article file in the old one's place.
bool replacedMeanwhile(const ArticleFile& file) {
    struct stat held {}, named {};
    // If either file cannot be examined, the open one counts as still current.
    if (::fstat(file.fd, &held) != 0 || ::stat(file.path.c_str(), &named) != 0) return false;
    // A file is identified by device and inode together, as inode numbers repeat between devices.
    return held.st_dev != named.st_dev || held.st_ino != named.st_ino;
}

// The file the name leads to now, opened as the old one was.
void reopenArticleFile(ArticleFile& file) {
    const int access = ::fcntl(file.fd, F_GETFL) & O_ACCMODE;
    // Opened before the old descriptor is closed, so that if this throws, file still holds a valid
    // one.
    const int fd = openRegularFile(file.path, access);
    ::close(file.fd);
    file.fd = fd;
}

}  // namespace

ArticleFile openArticleFile(const std::filesystem::path& workDir) {
    std::filesystem::path path = resolveDosPath(workDir, articleFileName);
    // Creates an empty file if there is none. No lock is taken here, so the count may be out of
    // date until lockArticleFile counts again.
    const int fd = openRegularFile(path, O_RDWR | O_CREAT, 0644);
    // Owned at once, so that a failure in countRecords still closes the descriptor.
    ArticleFile file(fd, std::move(path), 0);
    countRecords(file);
    return file;
}

LockedArticleFile openExistingArticleFile(const std::filesystem::path& workDir, LockMode mode) {
    std::filesystem::path path = resolveDosPath(workDir, articleFileName);
    // Without O_CREAT, a missing file is not created here. Write access is asked for only with the
    // exclusive lock.
    const int fd = openRegularFile(path, mode == LockMode::Exclusive ? O_RDWR : O_RDONLY);
    LockedArticleFile locked{ArticleFile(fd, std::move(path), 0), {}};
    // Also replaces the count of 0 set above with the real one.
    locked.lock = lockArticleFile(locked.file, mode);
    return locked;
}

FileLock lockArticleFile(ArticleFile& file, LockMode mode) {
    FileLock lock = lockWholeFile(file.fd, mode, file.path.string());
    // A program that waited for the lock of a file an import has replaced
    // would read and write a file no name leads to any more.
    for (int again = 0; again < 10 && replacedMeanwhile(file); ++again) {
        // This lock belongs to the file that was replaced, and is given up before its descriptor
        // is closed. The check then repeats, since the name may change again during the new wait;
        // ten rounds are the limit.
        lock.release();
        reopenArticleFile(file);
        lock = lockWholeFile(file.fd, mode, file.path.string());
    }
    // Counted under the lock, because another program may have added records during the wait.
    countRecords(file);
    return lock;
}

int articleCount(const ArticleFile& file) { return file.count; }

void readArticle(ArticleFile& file, int n, ArticleRecord& buffer) {
    requireRecordNumber(n, file.count, "readArticle");
    ArticleBytes bytes;
    // Read into a separate array, so that a failure here leaves the caller's buffer as it was.
    readAt(file.fd, file.path, bytes.data(), bytes.size(), recordOffset(n));
    buffer = decodeArticle(bytes);
}

void writeArticle(ArticleFile& file, int n, const ArticleRecord& buffer, ArticleFlush flush) {
    // One past the end is allowed and appends: with 5 records, 6 adds one and 7 is refused, so no
    // gap can arise.
    requireRecordNumber(n, file.count + 1, "writeArticle");
    ArticleBytes bytes = encodeArticle(buffer);
    // Written whatever the buffer's tag holds, so that each record stored here passes
    // hasArticleTag later.
    articleTag.copy(bytes.data() + tagOffset, articleTag.size());
    try {
        writeAt(file.fd, file.path, std::string_view(bytes.data(), bytes.size()), recordOffset(n));
        // Inside the try block, so that a new record whose flush fails is cut off as well.
        if (flush == ArticleFlush::now) flushArticleFile(file);
    } catch (const FileFailure&) {
        // Part of a new record would make every later reader stop at a tail
        // that is no record; what is cut off was never a whole one.
        if (n > file.count) (void)::ftruncate(file.fd, recordOffset(n));
        throw;
    }
    if (n > file.count) file.count = n;
}

void flushArticleFile(ArticleFile& file) {
    if (::fdatasync(file.fd) != 0) throw fileFailure(file.path, errno);
}

// Applies an edit to a record that may have changed in the file since it was loaded. If the price
// was edited while the stored quantity went from 10 to 7, the result has the new price and the
// quantity 7. Where both sides changed the same field, the edit wins.
ArticleRecord mergeChangedFields(const ArticleRecord& loaded, const ArticleRecord& edited,
                                 const ArticleRecord& current) {
    // Compared as stored bytes, so that a text differing only in trailing blanks does not count as
    // edited.
    const ArticleBytes before = encodeArticle(loaded);
    const ArticleBytes after = encodeArticle(edited);
    ArticleBytes merged = encodeArticle(current);
    const auto take = [&](std::size_t offset, std::size_t width) {
        if (std::memcmp(before.data() + offset, after.data() + offset, width) != 0)
            std::memcpy(merged.data() + offset, after.data() + offset, width);
    };
    for (const TextField& field : textFields) take(field.offset, field.width);
    for (const SingleField& field : singleFields) take(field.offset, 4);
    take(rZahlOffset, 2);
    return decodeArticle(merged);
}

void closeArticleFile(ArticleFile& file) {
    if (file.fd >= 0) ::close(file.fd);
    // Marks the file as closed, so that the destructor after an explicit close does not close a
    // number that may by then belong to another file.
    file.fd = -1;
}

bool hasArticleTag(const ArticleRecord& record) { return record.tag == articleTag; }

// Does not return: the exception passes through the screens and ends the program. The text is
// CP437, as the handlers expect.
void endOnDamagedArticle(const ArticleFile& file, int n) {
    std::string reason = file.path.filename().string() + ": Datensatz " + std::to_string(n);
    reason += " ist beschädigt (ohne Kennung \"ST29\"), das Programm wurde beendet; es wurde nichts geschrieben."_dos;
    throw ProgramEnd(reason);
}

void readArticleRange(ArticleFile& file, int first, int last, char* out) {
    // Both ends are checked before the test for an empty range, so even first 3 and last 2 need
    // those records to exist.
    requireRecordNumber(first, file.count, "readArticleRange");
    requireRecordNumber(last, file.count, "readArticleRange");
    if (last < first) return;
    // Both ends are included: 2 to 4 reads three records in one go. The caller's out must have
    // room for all of them.
    readAt(file.fd, file.path, out, static_cast<std::size_t>(last - first + 1) * articleRecordSize, recordOffset(first));
}
