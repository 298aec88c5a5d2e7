#pragma once
// A terminal for tests: keys come from a script, presented frames are kept
// for assertions, and waiting takes no real time. When the script has run
// out and the program keeps waiting, ScriptExhausted ends the run, so a test
// can look at the screen the program was waiting on.

#include <deque>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/speaker.h"
#include "platform/terminal.h"

struct ScriptExhausted : std::runtime_error {
    ScriptExhausted() : std::runtime_error("the key script has run out while the program waits for a key") {}
};

class ScriptTerminal : public Terminal {
public:
    // Queues each byte as one key.
    void type(std::string_view text);
    // Queues one key text (keys::enter, keys::up, ...).
    void press(const std::string& key);
    // Queues one wait that passes without a key (a pause runs out, a poll finds nothing).
    void idle();
    // Queues a check that runs when the program next waits for a key, with
    // the screen it waits on as lastFrame().
    void check(std::function<void()> inspect);

    void present(const Frame& frame, CursorPosition cursor, std::optional<CursorPosition> typingAt) override;
    std::string readKey(std::chrono::milliseconds timeout) override;
    void beep(int hertz, int milliseconds) override;

    bool scriptDone() const { return script_.empty(); }
    const Frame& lastFrame() const { return lastFrame_; }
    CursorPosition lastCursor() const { return lastCursor_; }
    // Where the last frame showed the terminal's cursor; none: hidden.
    std::optional<CursorPosition> shownCursor() const { return shownCursor_; }
    int beeps() const { return static_cast<int>(tones_.size()); }
    // Every beep asked for, with its pitch and length, in order.
    const std::vector<Tone>& tones() const { return tones_; }
    int presents() const { return presents_; }
    // How long the program was ready to wait in its latest wait for a key
    // (a check queued for that wait sees the wait it runs in).
    std::chrono::milliseconds lastTimeout() const { return lastTimeout_; }

private:
    static constexpr int emptyReadsBeforeGivingUp = 200;
    struct Step {
        std::string key;  // "" and no check: one idle wait
        std::function<void()> check;
    };
    std::deque<Step> script_;
    Frame lastFrame_{};
    CursorPosition lastCursor_{};
    std::optional<CursorPosition> shownCursor_;
    int emptyReads_ = 0;
    std::vector<Tone> tones_;
    int presents_ = 0;
    std::chrono::milliseconds lastTimeout_{0};
};
