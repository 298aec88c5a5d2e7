#pragma once
// Turning finished lists from the DOS code page into Windows-1252, so that
// umlauts, 'ß', 'µ' and '°' survive the import into Windows programs, and
// putting them in their places. "Ansi.TXT" in the current directory holds the
// last list converted.

#include <span>
#include <string>
#include <string_view>

#include "app/program.h"
#include "platform/replacement_file.h"

// One byte of a list in the Windows character set; every byte the table does
// not name (the form feed included) stays as it is.
char oemToAnsi(char dosByte);

// A DOS text in the Windows character set, read line by line as a text file
// is read (up to a Ctrl-Z, without code 0): each line ending in CR LF,
// without '@'.
std::string ansiText(std::string_view dosText);

// Converts the text file dosFileName (a DOS name, relative names counting
// from program.workDir) in place: converted in memory, written to "Ansi.TXT"
// and then over the file, as DOS copy would have copied it. Shows a line like
// DOS copy at the cursor. Every failure is a FileFailure; a failure leaves
// the file as it was.
void oemToAnsiFile(Program& program, std::string_view dosFileName);

// The character set a list of a run is written in.
enum class ListCharset {
    dos,      // the lists of the DOS program: converted on the way, through Ansi.TXT
    windows,  // a list written in Windows-1252 from the start: put in its place as it is
};

// A list of a bill-of-materials run on its way to its place beside the
// part list, and its text as the run leaves it. Making one checks that the
// list can be written, so that a list that cannot be created fails before
// the run asks anything; nothing is written until finishLists.
struct PendingList {
    explicit PendingList(std::filesystem::path listPath, ListCharset listCharset = ListCharset::dos)
        : path(std::move(listPath)), charset(listCharset) {
        checkReplaceable(path);
    }
    std::filesystem::path path;
    ListCharset charset;
    std::string text;
};

// Converts the lists, writes each once under a temporary name beside it and
// only then moves them all into their places, each DOS list with the DOS
// copy's line, so that a list under its final name is always whole and
// converted and a failure leaves the lists of the last run as they were.
// Ansi.TXT then holds the last DOS list, as after converting them one by one
// through it.
void finishLists(Program& program, std::span<PendingList> lists);
