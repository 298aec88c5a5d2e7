#pragma once
// The command line: options first (as make and git take them), then the
// operands, which are left for commands of their own.

#include <string>
#include <vector>

struct CommandLine {
    enum class Action {
        RunScreens,   // the program as it always was
        ShowHelp,     // --help
        ShowVersion,  // --version
        Refuse,       // a bad command line: say why, show the usage, exit 2
        RunBatch,     // a command without a terminal (liste, abbuchen, export, import): the operands from its word on
    };
    Action action = Action::RunScreens;
    // -C DIR, in the order given; each counts from the one before.
    std::vector<std::string> directories;
    std::vector<std::string> operands;
    std::string refusal;          // why the line is refused (CP437)
    std::string refusedArgument;  // the argument it names, as given
};

// The arguments after the program's name.
CommandLine parseCommandLine(const std::vector<std::string>& arguments);

// The two usage lines, the whole help and the version line (CP437, each
// ending in a line break).
std::string usageText();
std::string helpText();
std::string versionText();
