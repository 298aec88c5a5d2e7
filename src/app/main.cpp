#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <iostream>

#include "app/command_line.h"
#include "app/main_menu.h"
#include "console/codepage.h"
#include "platform/failures.h"
#include "platform/tty_terminal.h"

namespace {

constexpr int badUse = 2;

// CP437 text for a shell: control bytes (line breaks) stay what they are.
void say(std::ostream& out, std::string_view dosText) {
    std::string text;
    for (char byte : dosText) {
        if (static_cast<unsigned char>(byte) < 0x80)
            text += byte;
        else
            cp437::appendUtf8(text, cp437::toUnicode[static_cast<unsigned char>(byte)]);
    }
    out << text;
}

// -C DIR as make and git take it: each one counts from the one before.
bool enterDirectories(const CommandLine& line) {
    for (const std::string& directory : line.directories) {
        if (chdir(directory.c_str()) != 0) {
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
        TtyTerminal terminal;
        Program program(terminal, Clock{}, std::filesystem::current_path());
        startUp(program);
        // The closing screen is drawn but never waited on; show it, so that
        // it is the frame kept in the shell.
        program.console.present();
        terminal.keepLastFrame();
        return 0;
    } catch (const ProgramEnd& end) {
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

int main(int argc, char** argv) {
    const CommandLine line = parseCommandLine({argv + std::min(argc, 1), argv + argc});
    switch (line.action) {
        case CommandLine::Action::ShowHelp: say(std::cout, helpText()); return 0;
        case CommandLine::Action::ShowVersion: say(std::cout, versionText()); return 0;
        case CommandLine::Action::Refuse:
            std::cerr << "stueckliste: ";
            say(std::cerr, line.refusal);
            std::cerr << line.refusedArgument << '\n';
            say(std::cerr, usageText());
            std::cerr << "Mehr mit: stueckliste --help\n";
            return badUse;
        case CommandLine::Action::RunScreens: break;
    }
    if (!enterDirectories(line)) return badUse;
    return runProgram();
}
