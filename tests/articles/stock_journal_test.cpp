// The journal's lines: fields, number forms, the Windows character set, and
// appending to the file.

#include <gtest/gtest.h>

#include "articles/stock_journal.h"
#include "platform/codepage.h"
#include "platform/failures.h"
#include "support/temp_dir.h"

namespace {

// Every entry carries the same fixed stamp, 4 June 2006 09:05:07, and the record number 12, so the
// expected lines can be written out as literals that differ only in the fields under test.
JournalEntry entry(std::string articleNumber, float oldQuantity, float change, float newQuantity,
                   std::string source = "Zu- Abgang") {
    JournalEntry e;
    stampEntry(e, fixedClock(2006, 6, 4, 9, 5, 7));
    e.recordNumber = 12;
    e.articleNumber = std::move(articleNumber);
    e.oldQuantity = oldQuantity;
    e.change = change;
    e.newQuantity = newQuantity;
    e.source = std::move(source);
    return e;
}

TEST(StockJournalTest, Lines) {
    struct Case {
        JournalEntry entry;
        std::string line;
    };
    // Blanks after the article number are dropped, while those before it stay. Numbers are cut to
    // seven significant digits, so -12345678 and -12345682 both come out as -1.234568E+07.
    const Case cases[] = {
        {entry("1001         ", 10, -3, 7), "\"04.06.2006\",\"09:05:07\",12,\"1001\",10,-3,7,\"Zu- Abgang\"\r\n"},
        {entry("  R-10", 0.5f, 2.25f, 2.75f, "abbuchen NETZ x3"),
         "\"04.06.2006\",\"09:05:07\",12,\"  R-10\",.5,2.25,2.75,\"abbuchen NETZ x3\"\r\n"},
        {entry("", -4, -12345678, -12345682), "\"04.06.2006\",\"09:05:07\",12,\"\",-4,-1.234568E+07,-1.234568E+07,\"Zu- Abgang\"\r\n"},
        // CP437 umlauts and ß in Windows-1252; a quote doubled as in every data file
        {entry(std::string("Gehäuse\"ß"_dos), 1, 1, 2, std::string("abbuchen MÜLL x1"_dos)),
         "\"04.06.2006\",\"09:05:07\",12,\"Geh\xE4use\"\"\xDF\",1,1,2,\"abbuchen M\xDCLL x1\"\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(journalLine(c.entry), c.line);
    }
}

// Each journal lives in a block of its own and is gone before the file is opened again or read.
// The second one must therefore continue the existing file, not a stream still held open.
TEST(StockJournalTest, AppendsToTheFileInTheWorkingDirectory) {
    TempDir dir;
    {
        StockJournal journal(dir.path);
        appendEntry(journal, entry("1", 1, 1, 2));
    }
    {
        StockJournal journal(dir.path);
        appendEntry(journal, entry("2", 5, -5, 0));
    }
    EXPECT_EQ(dir.read("StJourn.txt"),
              "\"04.06.2006\",\"09:05:07\",12,\"1\",1,1,2,\"Zu- Abgang\"\r\n"
              "\"04.06.2006\",\"09:05:07\",12,\"2\",5,-5,0,\"Zu- Abgang\"\r\n");

    // An existing journal is found without regard to letter case.
    TempDir other;
    other.write("STJOURN.TXT", "alt\r\n");
    {
        StockJournal journal(other.path);
        appendEntry(journal, entry("3", 0, 1, 1));
    }
    EXPECT_EQ(other.read("STJOURN.TXT"), "alt\r\n\"04.06.2006\",\"09:05:07\",12,\"3\",0,1,1,\"Zu- Abgang\"\r\n");
    EXPECT_FALSE(other.exists("StJourn.txt"));
}

TEST(StockJournalTest, AJournalThatCannotBeOpenedIsAFileFailure) {
    TempDir dir;
    // A directory under the journal's name makes opening for writing fail whatever the user's
    // permissions, root included.
    std::filesystem::create_directory(dir.file("StJourn.txt"));
    EXPECT_THROW(StockJournal journal(dir.path), FileFailure);
}

}  // namespace
