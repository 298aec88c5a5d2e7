#pragma once
// "StJourn.txt": one line per change of an article's quantity, appended in
// the current directory, so that every booking can be traced and undone by
// hand. The line goes to disk before the record it describes: after a crash
// a line may stand without its changed record, never a changed record
// without its line.
//
// The journal is for spreadsheets: comma-separated fields as in the
// program's other data files, Windows-1252, CR LF.

#include <filesystem>
#include <string>
#include <vector>

#include "platform/clock.h"

inline constexpr std::string_view journalFileName = "StJourn.txt";

// The journal's source of a booking by the stock-movement screen.
inline constexpr std::string_view stockMovementSource = "Zu- Abgang";

struct JournalEntry {
    std::string date{};         // dd.mm.yyyy
    std::string time{};         // hh:mm:ss
    int recordNumber = 0;
    std::string articleNumber{};  // as stored (CP437); trailing blanks are left out
    float oldQuantity = 0;
    float change = 0;
    float newQuantity = 0;
    std::string source{};       // CP437: "Zu- Abgang", "abbuchen NAME x3"
};

// The moment of a booking, for date and time of its entry.
void stampEntry(JournalEntry& entry, const Clock& clock);

// The entry's line: "24.06.2006","14:30:05",12,"1001",10,-3,7,"Zu- Abgang"
// and CR LF, in Windows-1252.
std::string journalLine(const JournalEntry& entry);

// The journal opened for appending (created when missing). Closed when the
// object goes out of scope.
struct StockJournal {
    explicit StockJournal(const std::filesystem::path& workDir);
    StockJournal(const StockJournal&) = delete;
    StockJournal& operator=(const StockJournal&) = delete;
    ~StockJournal();

    int fd = -1;
    std::filesystem::path path;
    bool created = false;  // the file is new: its directory entry must reach the disk too
};

// Appends the entry's line and waits until it is on disk. Every failure is
// a FileFailure; the caller then writes no record.
void appendEntry(StockJournal& journal, const JournalEntry& entry);

// The lines of all entries in one write, on disk before it returns. A write
// that fails is cut back: the journal then ends where it ended before, never
// inside a line. Its writers hold the article file's exclusive lock, so no
// other line can come between.
void appendEntries(StockJournal& journal, const std::vector<JournalEntry>& entries);
