#include "platform/script_terminal.h"

void ScriptTerminal::type(std::string_view text) {
    for (char character : text) script_.emplace_back(1, character);
}

void ScriptTerminal::press(const std::string& key) { script_.push_back(key); }

void ScriptTerminal::idle() { script_.emplace_back(); }

void ScriptTerminal::present(const Frame& frame, CursorPosition cursor) {
    lastFrame_ = frame;
    lastCursor_ = cursor;
    ++presents_;
}

std::string ScriptTerminal::readKey(std::chrono::milliseconds) {
    if (script_.empty()) {
        if (++emptyReads_ > emptyReadsBeforeGivingUp) throw ScriptExhausted();
        return {};
    }
    emptyReads_ = 0;
    std::string key = std::move(script_.front());
    script_.pop_front();
    return key;
}

void ScriptTerminal::beep(int, int) { ++beeps_; }
