#include "bom/source_listing.h"

#include <algorithm>
#include <string>

#include "console/text_ops.h"

namespace {

constexpr int headingRow = 4;
constexpr int firstNameRow = 5;
constexpr int lastNameRow = 23;
constexpr int columnWidth = 16;
constexpr int namesPerRow = screenColumns / columnWidth;
constexpr std::size_t shownAtMost = static_cast<std::size_t>((lastNameRow - firstNameRow + 1) * namesPerRow);

// A name that does not fit its column ends in '~', so a column never runs
// into the next. Names the user can choose (8 characters and ".txt") fit.
std::string columnText(const std::string& name) {
    const std::size_t room = columnWidth - 1;
    if (name.size() <= room) return name;
    return name.substr(0, room - 1) + '~';
}

std::string countLine(std::size_t total, std::size_t shown) {
    std::string count = std::to_string(total);
    std::string line = std::string(count.size() < 9 ? 9 - count.size() : 0, ' ') + count + " Datei(en)";
    if (shown < total) line += ", davon die ersten " + std::to_string(shown) + " gezeigt";
    return line;
}

void writeRow(TextConsole& console, int row, std::string_view text) {
    console.moveTo(row, 1);
    console.write(fitField(text, screenColumns));
}

}  // namespace

void showSourceListing(TextConsole& console, std::string_view pattern, const DirectoryListing& listing) {
    // The first 21 columns of the heading are blanked once the listing stands,
    // so the pattern begins behind them. Every row the listing uses is written
    // whole, so nothing of an earlier screen shows between the names.
    writeRow(console, headingRow, fitField(" Verzeichnis von", 21) + std::string(pattern));
    const std::size_t shown = std::min(listing.names.size(), shownAtMost);
    int row = firstNameRow;
    for (std::size_t first = 0; first < shown; first += namesPerRow, ++row) {
        std::string names;
        for (std::size_t index = first; index < std::min(first + namesPerRow, shown); ++index)
            names += fitField(columnText(listing.names[index]), columnWidth);
        writeRow(console, row, names);
    }
    writeRow(console, row, countLine(listing.names.size(), shown));
    console.moveTo(row + 1, 1);
}
