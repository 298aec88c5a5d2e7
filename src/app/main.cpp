/*
 * Starts the program: parses the command line, then prints a text, runs a command without a
 * terminal, or opens the screens. The -C directories are entered before the working directory is
 * read, because the commands and the screens get it as a fixed path. Messages go to standard
 * error, and CP437 texts pass through say on their way there.
 */
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <iostream>

#include "app/batch_command.h"
#include "app/batch_program.h"
#include "app/command_line.h"
#include "app/main_menu.h"
#include "app/shell_text.h"
#include "exchange/exchange_command.h"
#include "platform/allocator.h"
#include "platform/codepage.h"
#include "platform/failures.h"
#include "platform/tty_terminal.h"

namespace {

constexpr int badUse = 2;

// -C DIR as make and git take it: each one counts from the one before.
bool enterDirectories(const std::vector<std::string>& directories) {
    for (const std::string& directory : directories) {
        // A failure leaves the process in the last directory entered, so callers give up instead
        // of going on.
        if (chdir(directory.c_str()) != 0) {
            // Saved first, since writing to the stream may change errno.
            const int error = errno;
            std::cerr << "stueckliste: -C " << directory << ": ";
            say(std::cerr, error == ENOENT || error == ENOTDIR ? "Verzeichnis nicht gefunden"_dos
                                                              : "Verzeichnis nicht zugänglich"_dos);
            std::cerr << '\n';
            return false;
        }
    }
    return true;
}

int runProgram() {
    try {
        // Declared inside the try block, so that it is destroyed before a handler below writes its
        // message.
        TtyTerminal terminal;
        Program program(terminal, Clock{}, std::filesystem::current_path());
        startUp(program);
        // The closing screen is drawn but never waited on; show it, so that
        // it is the frame kept in the shell.
        program.console.present();
        terminal.keepLastFrame();
        return 0;
    } catch (const ProgramEnd& end) {
        // An end the program chose itself gives exit code 1; the handler below gives 2 for other
        // exceptions.
        std::cerr << "stueckliste: ";
        say(std::cerr, end.what());
        std::cerr << '\n';
        return 1;
    } catch (const std::exception& failure) {
        std::cerr << "stueckliste: ";
        say(std::cerr, failure.what());
        std::cerr << '\n';
        return badUse;
    }
}

}  // namespace

void refuse(std::string_view dosReason, const std::string& argument) {
    std::cerr << "stueckliste: ";
    say(std::cerr, dosReason);
    std::cerr << argument << '\n';
    say(std::cerr, usageText());
    std::cerr << "Mehr mit: stueckliste --help\n";
}

// export and import: their messages are UTF-8 already.
int runExchange(const CommandLine& line) {
    const ExchangeParse parse = parseExchangeCommand(line.operands);
    if (!parse.command) {
        std::cerr << "stueckliste: " << parse.refusal << '\n';
        say(std::cerr, usageText());
        std::cerr << "Mehr mit: stueckliste --help\n";
        return badUse;
    }
    if (!enterDirectories(line.directories) || !enterDirectories(parse.command->directories)) return badUse;
    return runExchangeCommand(*parse.command, std::filesystem::current_path(), Clock{}, std::cout, std::cerr);
}

// liste and abbuchen: options of their own after their word, -C also before it.
int runBatch(const CommandLine& line) {
    // front() needs an operand, and the parser sets RunBatch only when there is one.
    if (isExchangeCommand(line.operands.front())) return runExchange(line);
    const BatchParse parse = parseBatchCommand(line.operands);
    if (!parse.command) {
        refuse(parse.refusal, parse.refusedArgument);
        return badUse;
    }
    // Directories before the command word are entered first, so "-C a liste -C b" works in a/b.
    // The order of the two calls matters for relative paths.
    if (!enterDirectories(line.directories) || !enterDirectories(parse.command->directories)) return badUse;
    return runBatchCommand(*parse.command, std::filesystem::current_path(), Clock{}, std::cout, std::cerr);
}

int main(int argc, char** argv) {
    reuseFreedMemory();
    // Skips the program's name; with an argc of 0 min gives 0 and the range is empty instead of
    // running backwards.
    const CommandLine line = parseCommandLine({argv + std::min(argc, 1), argv + argc});
    switch (line.action) {
        case CommandLine::Action::ShowHelp: say(std::cout, helpText()); return 0;
        case CommandLine::Action::ShowVersion: say(std::cout, versionText()); return 0;
        case CommandLine::Action::Refuse: refuse(line.refusal, line.refusedArgument); return badUse;
        case CommandLine::Action::RunBatch: return runBatch(line);
        case CommandLine::Action::RunScreens: break;
    }
    // Only a line without operands gets here, as operands lead to RunBatch or a refusal.
    if (!enterDirectories(line.directories)) return badUse;
    return runProgram();
}
