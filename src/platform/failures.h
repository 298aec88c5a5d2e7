#pragma once
// The two ways an operation can fail. A FileFailure is caught by the screen
// loop, which shows the failure lines and returns to the main menu; a
// ProgramEnd ends the program (main restores the terminal, then says why).

#include <stdexcept>
#include <string>

struct FileFailure : std::runtime_error {
    FileFailure(const std::string& germanReason, std::string failedPath)
        : std::runtime_error(germanReason), path(std::move(failedPath)) {}
    std::string path;
};

struct ProgramEnd : std::runtime_error {
    using std::runtime_error::runtime_error;
};
