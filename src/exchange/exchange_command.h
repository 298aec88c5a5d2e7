#pragma once
// The spreadsheet commands, which run without a terminal:
//   stueckliste export [DATEI]            (StArti32.xlsx; .csv, or - for stdout)
//   stueckliste import DATEI [--probe]

#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "platform/clock.h"

struct ExchangeCommand {
    enum class Kind { Export, Import };
    Kind kind = Kind::Export;
    std::string file;   // as given (UTF-8)
    bool probe = false;
    bool help = false;
    std::vector<std::string> directories;  // -C DIR after the command's word
};

bool isExchangeCommand(const std::string& word);

struct ExchangeParse {
    std::optional<ExchangeCommand> command;
    std::string refusal;  // UTF-8
};
ExchangeParse parseExchangeCommand(const std::vector<std::string>& arguments);

// What the two commands do (CP437, ending in a line break), for --help.
std::string exchangeHelpText();

// 0 done, 1 a file failure or refused rows (the cause on err), 2 bad use.
int runExchangeCommand(const ExchangeCommand& command, const std::filesystem::path& workDir, const Clock& clock,
                       std::ostream& out, std::ostream& err);
