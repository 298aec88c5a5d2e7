#pragma once
// Turns the bytes a terminal sends for typed keys into the program's own key
// texts (see keys.h). It knows the escape sequences of xterm and VTE, rxvt,
// the Linux console and tmux/screen; sequences for keys the program does not
// use are swallowed whole, as is any unknown CSI sequence. Typed UTF-8
// becomes the CP437 byte; characters CP437 lacks are dropped.
//
// Modifiers: a key with Shift counts as the plain key (the DOS keyboard gave
// Shift+Up and Shift+Del the plain scan codes); with Ctrl, Alt or Meta it is
// swallowed, as the program knows no such keys. Alt plus a character comes
// as Esc followed by that character, in one read or within the escape wait:
// it is the extended key DOS gave for it (Alt+A is "\0" and 30), which the
// screens ignore; Alt with a character beyond ASCII is swallowed.
//
// A lone Esc cannot be told from the start of a sequence until a moment has
// passed without more bytes: feed() holds it back, and the caller calls
// timeout() when escTimeout has passed since the last byte. The wait is long
// enough for the rest of a sequence to arrive over a slow ssh link.

#include <chrono>
#include <string>
#include <string_view>
#include <vector>

class KeyDecoder {
public:
    static constexpr std::chrono::milliseconds escTimeout{100};

    // The keys that the bytes complete, in order; bytes that may begin a
    // longer sequence are held back.
    std::vector<std::string> feed(std::string_view bytes);
    // No more bytes came: a held-back lone Esc is the Esc key, Esc and "["
    // or "O" alone are Alt+[ and Alt+O; an unfinished sequence or character
    // is dropped.
    std::vector<std::string> timeout();
    // Whether bytes are held back waiting for more (or for timeout()).
    bool waiting() const { return !held_.empty(); }

private:
    std::string held_;
};
