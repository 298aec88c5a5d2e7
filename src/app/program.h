#pragma once
// What the program's operations share, passed by reference: there are no
// globals.

#include <filesystem>
#include <string>

#include "articles/article_record.h"
#include "bom/part_table.h"
#include "console/text_console.h"
#include "platform/clock.h"
#include "settings/settings.h"

struct Program {
    Program(Terminal& terminal, Clock clock, std::filesystem::path workDir);

    TextConsole console;
    Clock clock;
    std::filesystem::path workDir;  // the current directory of the data files
    Settings settings;
    std::string today;              // GermanDate: dd.mm.yyyy
    PartTable parts;
    ArticleRecord recordBuffer;     // the one record all article operations share
    float orderFactor = 0;
    bool stockNotFound = false;
    std::string startupNotice;      // shown once on the status bar of the first main menu
};

// The path of a data file or a typed name, relative names counting from the
// program's current directory, resolved without regard to letter case.
std::filesystem::path programPath(const Program& program, std::string_view dosName);
