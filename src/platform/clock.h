#pragma once
// The system date and time, as DOS reported them. Tests set a fixed moment.

#include <ctime>
#include <optional>
#include <string>

struct Clock {
    std::optional<std::tm> fixed;
    std::tm now() const;
};

// Today's date as DOS gave it: "mm-dd-yyyy".
std::string systemDate(const Clock& clock);
// The time of day: "hh:mm:ss".
std::string systemTime(const Clock& clock);
// A fixed moment for tests.
Clock fixedClock(int year, int month, int day, int hour = 12, int minute = 0, int second = 0);
