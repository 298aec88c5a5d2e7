#pragma once
// The two commands that run without a terminal:
//   stueckliste liste NAME|PFAD [--faktor F] [--werte DATEI] [-C DIR]
//   stueckliste abbuchen NAME|PFAD [--faktor F] [--werte DATEI] [-C DIR] [--probe] [--zurueck]
// Their words follow the program's own: German.

#include <optional>
#include <string>
#include <vector>

struct BatchCommand {
    enum class Kind { List, Book };
    Kind kind = Kind::List;
    std::string partList;                  // NAME in CP437 as typed at the screen's question, no ".txt"
    std::optional<std::string> partListPath;  // a path to the design instead (it holds a '/'), as given
    float orderFactor = 1;                 // liste: as the order-factor prompt reads it (nothing or 0 is 1, a
                                           // decimal comma as a point); abbuchen: a whole 1 ... 99999
    std::optional<std::string> valuesFile;  // --werte, as given
    std::vector<std::string> directories;  // -C DIR, in the order given
    bool probe = false;                    // abbuchen --probe: show what would be booked, write nothing
    bool putBack = false;                  // abbuchen --zurueck: book the same quantities back in
    bool help = false;                     // --help: show the usage, do nothing else
};

// Whether the first operand of the command line names a batch command.
bool isBatchCommand(const std::string& word);

// The command's arguments from its word on. A bad line is refused (a usage
// error): refusal says why (CP437), refusedArgument is the argument it
// names, as given.
struct BatchParse {
    std::optional<BatchCommand> command;
    std::string refusal;
    std::string refusedArgument;
};
BatchParse parseBatchCommand(const std::vector<std::string>& arguments);

// What the batch commands do and their options (CP437, ending in a line
// break), for --help.
std::string batchHelpText();
