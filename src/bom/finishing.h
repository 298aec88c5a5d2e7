#pragma once
// Turning a finished list from the DOS code page into Windows-1252, so that
// umlauts, 'ß', 'µ' and '°' survive the import into Windows programs.

#include <string>
#include <string_view>

#include "app/program.h"

// One byte of a list in the Windows character set; every byte the table does
// not name (the form feed included) stays as it is.
char oemToAnsi(char dosByte);

// Converts the text file dosFileName (a DOS name, relative names counting
// from program.workDir) in place: line by line into "Ansi.TXT" of the
// current directory, each line ending in CR LF and without '@', then Ansi.TXT
// copied over the file. Shows a line like DOS copy at the cursor. Every
// failure, the copy's included, is a FileFailure; a failed copy leaves the
// file as it was.
void oemToAnsiFile(Program& program, std::string_view dosFileName);
