#pragma once
// The two ways an operation can fail. A FileFailure is caught by the screen
// loop, which shows the failure lines and returns to the main menu; a
// ProgramEnd ends the program (main restores the terminal, then says why).

#include <stdexcept>
#include <string>

struct FileFailure : std::runtime_error {
    FileFailure(const std::string& germanReason, std::string failedPath, int errorNumber = 0)
        : std::runtime_error(germanReason), path(std::move(failedPath)), error(errorNumber) {}
    std::string path;
    int error = 0;  // errno of the system call that failed; 0 when the file itself is at fault
};

struct ProgramEnd : std::runtime_error {
    using std::runtime_error::runtime_error;
};
