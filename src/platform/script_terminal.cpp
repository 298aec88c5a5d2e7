/*
 * Queued steps wait in one deque that readKey empties from the front, running any checks it meets
 * and then using up one key or idle wait per call.
 */
#include "platform/script_terminal.h"

void ScriptTerminal::type(std::string_view text) {
    for (char character : text) script_.push_back({std::string(1, character), {}});
}

void ScriptTerminal::press(const std::string& key) { script_.push_back({key, {}}); }

void ScriptTerminal::idle() { script_.push_back({}); }

void ScriptTerminal::check(std::function<void()> inspect) { script_.push_back({{}, std::move(inspect)}); }

void ScriptTerminal::present(const Frame& frame, CursorPosition cursor, std::optional<CursorPosition> typingAt) {
    lastFrame_ = frame;
    lastCursor_ = cursor;
    shownCursor_ = typingAt;
    ++presents_;
}

std::string ScriptTerminal::readKey(std::chrono::milliseconds timeout) {
    lastTimeout_ = timeout;
    while (!script_.empty() && script_.front().check) {
        // Moved out and popped before it runs, so a check that queues more steps or throws leaves
        // the script consistent and does not run twice.
        auto inspect = std::move(script_.front().check);
        script_.pop_front();
        inspect();
    }
    if (script_.empty()) {
        // The first 200 reads in a row on an empty script return no key; the 201st throws.
        if (++emptyReads_ > emptyReadsBeforeGivingUp) throw ScriptExhausted();
        return {};
    }
    emptyReads_ = 0;
    std::string key = std::move(script_.front().key);
    script_.pop_front();
    return key;
}

void ScriptTerminal::beep(int hertz, int milliseconds) { tones_.push_back({hertz, milliseconds}); }
