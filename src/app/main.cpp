#include <filesystem>
#include <iostream>

#include "app/main_menu.h"
#include "console/codepage.h"
#include "platform/failures.h"
#include "platform/tty_terminal.h"

int main() {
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
        std::cerr << "stueckliste: " << cp437::toUtf8(end.what()) << '\n';
        return 1;
    } catch (const std::exception& failure) {
        std::cerr << "stueckliste: " << cp437::toUtf8(failure.what()) << '\n';
        return 2;
    }
}
