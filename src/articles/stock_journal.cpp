/*
 * Formats quantity changes as journal lines and forces them to disk before returning.
 * appendEntries joins the lines into one block, notes the file's size, writes and syncs, and on
 * failure truncates back to that size. The first successful append to a new file also syncs its
 * directory; appendEntry takes the same path with one entry.
 */
#include "articles/stock_journal.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "console/field_line.h"
#include "console/text_ops.h"
#include "platform/dos_names.h"
#include "platform/file_io.h"
#include "platform/windows_codepage.h"

namespace {

// A new file's name lives in its directory; that, too, must be on disk
// before a record's change may rely on the file.
void syncDirectoryOf(const std::filesystem::path& path) {
    const std::filesystem::path directory = path.has_parent_path() ? path.parent_path() : ".";
    const int descriptor = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor < 0) throw fileFailure(path, errno);
    const int result = ::fsync(descriptor);
    // Saved before close, which may overwrite errno.
    const int error = errno;
    ::close(descriptor);
    if (result != 0) throw fileFailure(path, error);
}

}  // namespace

void stampEntry(JournalEntry& entry, const Clock& clock) {
    const std::tm moment = clock.now();
    char text[48];
    // tm_mon counts from 0 and tm_year from 1900: 5 and 106 give 06 and 2006.
    std::snprintf(text, sizeof text, "%02d.%02d.%04d", moment.tm_mday, moment.tm_mon + 1, moment.tm_year + 1900);
    entry.date = text;
    std::snprintf(text, sizeof text, "%02d:%02d:%02d", moment.tm_hour, moment.tm_min, moment.tm_sec);
    entry.time = text;
}

std::string journalLine(const JournalEntry& entry) {
    const std::string articleNumber = trimBlanks(entry.articleNumber, Trim::Right);
    std::string line = formatFieldLine({entry.date, entry.time, entry.recordNumber, articleNumber,
                                        entry.oldQuantity, entry.change, entry.newQuantity, entry.source});
    for (char& c : line) c = mappedByte(dosToWindows, c);
    return line;
}

StockJournal::StockJournal(const std::filesystem::path& workDir) : path(resolveDosPath(workDir, journalFileName)) {
    // Made only when missing, so that its name can be synced the first time.
    std::error_code missing;
    // A check that fails also yields false and counts as missing; that costs at most an extra
    // directory sync.
    created = !std::filesystem::exists(path, missing);
    fd = openRegularFile(path, O_WRONLY | O_APPEND | (created ? O_CREAT : 0), 0666);
}

StockJournal::~StockJournal() {
    if (fd >= 0) ::close(fd);
}

void appendEntry(StockJournal& journal, const JournalEntry& entry) { appendEntries(journal, {entry}); }

void appendEntries(StockJournal& journal, const std::vector<JournalEntry>& entries) {
    std::string block;
    for (const JournalEntry& entry : entries) block += journalLine(entry);
    struct stat status {};
    if (::fstat(journal.fd, &status) != 0) throw fileFailure(journal.path, errno);
    try {
        writeAll(journal.fd, journal.path, block);
        if (::fdatasync(journal.fd) != 0) throw fileFailure(journal.path, errno);
    } catch (const FileFailure&) {
        // If the journal held 900 bytes and 30 of 60 new ones arrived, it is cut to 900 again. The
        // first error is rethrown whether or not the cut succeeds.
        if (::ftruncate(journal.fd, status.st_size) == 0) (void)::fdatasync(journal.fd);
        throw;
    }
    if (journal.created) {
        syncDirectoryOf(journal.path);
        // Cleared only after the sync succeeds, so an append after a failed one tries the
        // directory again.
        journal.created = false;
    }
}
