/*
 * Checks how a list of arguments becomes an action, the working directories and, for a refused
 * line, the argument at fault. A table runs each case through parseCommandLine and prints the
 * arguments with a failed check, so one bad case does not hide the next. A separate test looks at
 * the operands, which the table does not compare.
 */
#include "app/command_line.h"

#include <gtest/gtest.h>

namespace {

using Action = CommandLine::Action;
using Arguments = std::vector<std::string>;

struct LineCase {
    Arguments arguments;
    Action action;
    Arguments directories;
    std::string refusedArgument;
};

TEST(CommandLine, OptionsDirectoriesAndRefusals) {
    const LineCase cases[] = {
        {{}, Action::RunScreens, {}, ""},
        {{"--help"}, Action::ShowHelp, {}, ""},
        {{"-h"}, Action::ShowHelp, {}, ""},
        {{"--version"}, Action::ShowVersion, {}, ""},
        {{"-C", "work"}, Action::RunScreens, {"work"}, ""},
        {{"-Cwork"}, Action::RunScreens, {"work"}, ""},
        {{"-C", "a", "-C", "b"}, Action::RunScreens, {"a", "b"}, ""},
        {{"-C", "-x"}, Action::RunScreens, {"-x"}, ""},  // the directory may look like an option
        {{"-C"}, Action::Refuse, {}, ""},
        {{"-x"}, Action::Refuse, {}, "-x"},
        {{"--hilfe"}, Action::Refuse, {}, "--hilfe"},
        {{"-C", "a", "--verbose"}, Action::Refuse, {}, "--verbose"},
        {{"liste", "NAME"}, Action::RunBatch, {}, ""},
        {{"-C", "d", "abbuchen", "NAME", "--probe"}, Action::RunBatch, {"d"}, ""},
        {{"Liste", "NAME"}, Action::Refuse, {}, "Liste"},
        {{"drucken"}, Action::Refuse, {}, "drucken"},
        {{"--", "-x"}, Action::Refuse, {}, "-x"},
        {{"-"}, Action::Refuse, {}, "-"},
    };
    for (const LineCase& lineCase : cases) {
        const CommandLine line = parseCommandLine(lineCase.arguments);
        const std::string shown = ::testing::PrintToString(lineCase.arguments);
        EXPECT_EQ(line.action, lineCase.action) << shown;
        // The directories of a refused line are left open: "-C a --verbose" has read "a" before it
        // fails, yet its case lists none.
        if (line.action != Action::Refuse) {
            EXPECT_EQ(line.directories, lineCase.directories) << shown;
        }
        // Empty for a lone "-C" too, where a value is missing and no argument is wrong.
        EXPECT_EQ(line.refusedArgument, lineCase.refusedArgument) << shown;
        EXPECT_EQ(line.refusal.empty(), line.action != Action::Refuse) << shown;
    }
}

// --help settles the action but does not end the parsing: the directory and the operands behind it
// are still collected.
TEST(CommandLine, OperandsAfterTheOptionsAreKeptForCommands) {
    const CommandLine line = parseCommandLine({"--help", "-C", "d", "liste", "A", "B"});
    EXPECT_EQ(line.action, Action::ShowHelp);
    EXPECT_EQ(line.directories, Arguments{"d"});
    EXPECT_EQ(line.operands, (Arguments{"liste", "A", "B"}));
}

}  // namespace
