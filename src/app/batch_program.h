#pragma once
// What the batch commands share: the program without a terminal, its
// settings (read, never written), the part list read with the values given
// beforehand, and the one place where their failures become exit codes.

#include <filesystem>
#include <ostream>
#include <stdexcept>
#include <string>

#include "app/batch_command.h"
#include "app/program.h"
#include "platform/headless_terminal.h"

// A batch command's refusal of its input, which is no file failure (exit 1)
// but a usage error (exit 2); the message is UTF-8, ready for the shell.
struct UsageError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// The program of a batch command in workDir, with the settings of its
// "StPL32.txt" and today's date. A missing settings file gives the defaults,
// and a warning on err; one that cannot be read is a FileFailure.
struct BatchProgram {
    BatchProgram(const std::filesystem::path& workDir, Clock clock, std::ostream& warnings);
    HeadlessTerminal terminal;
    Program program;
    std::ostream& err;
};

// Reads the command's part list into the part table: values missing in the
// part list come from the --werte file, a part it does not name keeps an
// empty value (with a warning, as does a list cut at 1900 parts). True when
// the list holds more parts than the table.
bool readBatchPartList(BatchProgram& batch, const BatchCommand& command);

// A warning on standard error: "stueckliste: " and the CP437 text.
void warn(std::ostream& err, std::string_view dosText);

// Where a file of the run lies, for the user: relative to the working
// directory when it lies below it.
std::string shownPath(const Program& program, const std::filesystem::path& path);

// Runs the command in workDir (its -C directories already entered): 0 when
// done, 1 on a file failure (its cause on err), 2 on a usage error.
int runBatchCommand(const BatchCommand& command, const std::filesystem::path& workDir, const Clock& clock,
                    std::ostream& out, std::ostream& err);
