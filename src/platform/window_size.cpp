/*
 * Asks the kernel for the window's size and builds the texts about it as strings, which the caller
 * writes out.
 */
#include "platform/window_size.h"

#include <sys/ioctl.h>

#include <algorithm>

#include "platform/codepage.h"

WindowSize windowSize(int output) {
    winsize size{};
    if (ioctl(output, TIOCGWINSZ, &size) != 0 || size.ws_col == 0 || size.ws_row == 0) return {};
    return {size.ws_row, size.ws_col};
}

std::string resizeRequest(WindowSize size) {
    // Each side grows on its own: 20 rows by 100 columns asks for 25 by 100.
    return "\x1b[8;" + std::to_string(std::max(size.rows, screenRows)) + ";" +
           std::to_string(std::max(size.columns, screenColumns)) + "t";
}

std::string tooSmallNotice(WindowSize size) {
    std::string text;
    text += "Das Fenster ist zu klein: Bitte auf mindestens 80 x 25 Zeichen vergrößern. Jetzt: "_dos;
    text += std::to_string(size.columns) + " x " + std::to_string(size.rows) + ".";
    std::string out = "\x1b[0m\x1b[2J";
    std::size_t start = 0;
    for (int row = 1; start < text.size() && row <= size.rows; ++row) {
        std::size_t end = std::min(text.size(), start + static_cast<std::size_t>(size.columns));
        if (end < text.size()) {
            // The search includes the blank at end itself, so a word that just fills the row stays
            // whole. With no blank after start, the word is cut at the width, which keeps start
            // moving.
            const std::size_t blank = text.rfind(' ', end);
            if (blank != std::string::npos && blank > start) end = blank;
        }
        out += "\x1b[" + std::to_string(row) + "H" + cp437::toUtf8(text.substr(start, end - start));
        start = end;
        while (start < text.size() && text[start] == ' ') ++start;
    }
    return out;
}
