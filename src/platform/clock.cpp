/*
 * Supplies the current local time, or the fixed moment if one is set, and formats it as text.
 */
#include "platform/clock.h"

#include <cstdio>

std::tm Clock::now() const {
    if (fixed) return *fixed;
    std::time_t seconds = std::time(nullptr);
    std::tm local{};
    localtime_r(&seconds, &local);
    return local;
}

std::string systemDate(const Clock& clock) {
    const std::tm moment = clock.now();
    char text[48];
    // std::tm counts months from 0 and years from 1900; fixedClock subtracts the same offsets, so
    // fixedClock(1990, 3, 5) prints as "03-05-1990".
    std::snprintf(text, sizeof text, "%02d-%02d-%04d", moment.tm_mon + 1, moment.tm_mday, moment.tm_year + 1900);
    return text;
}

std::string systemTime(const Clock& clock) {
    const std::tm moment = clock.now();
    char text[48];
    std::snprintf(text, sizeof text, "%02d:%02d:%02d", moment.tm_hour, moment.tm_min, moment.tm_sec);
    return text;
}

Clock fixedClock(int year, int month, int day, int hour, int minute, int second) {
    // Fields not set below, such as the weekday, stay zero.
    std::tm moment{};
    moment.tm_year = year - 1900;
    moment.tm_mon = month - 1;
    moment.tm_mday = day;
    moment.tm_hour = hour;
    moment.tm_min = minute;
    moment.tm_sec = second;
    return Clock{moment};
}
