#pragma once
// The PC speaker of DOS: a tone of a pitch for a number of timer ticks
// (18.2 a second). It goes out through Terminal::beep; a terminal has only
// its bell, which can take neither the pitch nor the length, so TtyTerminal
// rings the bell and the scripted terminal of the tests records both.

struct Tone {
    int hertz = 0;
    int milliseconds = 0;
    friend bool operator==(const Tone&, const Tone&) = default;
};

// DOS's timer ticks 1193182 / 65536 times a second, so one tick is about 54.9 ms.
constexpr int timerTicksToMilliseconds(int ticks) {
    return static_cast<int>((ticks * 65536LL * 1000 + 596591) / 1193182);
}

constexpr Tone speakerTone(int hertz, int ticks) { return {hertz, timerTicksToMilliseconds(ticks)}; }
