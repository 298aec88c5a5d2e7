/*
 * Sets up the state the operations share, with the record buffer blank at full field widths, and
 * resolves file names against its working directory.
 */
#include "app/program.h"

#include "articles/article_file.h"
#include "platform/dos_names.h"

Program::Program(Terminal& terminal, Clock startClock, std::filesystem::path currentDirectory)
    : console(terminal), clock(std::move(startClock)), workDir(std::move(currentDirectory)),
      recordBuffer(blankArticle()) {}

std::filesystem::path programPath(const Program& program, std::string_view dosName) {
    return resolveDosPath(program.workDir, dosName);
}
