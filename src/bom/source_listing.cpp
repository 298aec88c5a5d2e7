#include "bom/source_listing.h"

#include <algorithm>
#include <string>

#include "console/text_ops.h"

namespace {

constexpr int headingRow = 4;
constexpr int firstNameRow = 5;
constexpr int lastNameRow = 23;
constexpr int columnWidth = 16;

// A name takes as many columns as it needs with a blank behind it, so a long
// name is shown whole; only one longer than a row is cut.
std::string cellText(const std::string& name) {
    const std::string shown = name.substr(0, screenColumns - 1);
    const std::size_t columns = shown.size() / columnWidth + 1;
    return fitField(shown, std::min<std::size_t>(columns * columnWidth, screenColumns));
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
    std::size_t shown = 0;
    int row = firstNameRow;
    std::string names;
    for (const std::string& name : listing.names) {
        const std::string cell = cellText(name);
        if (names.size() + cell.size() > screenColumns) {
            if (row == lastNameRow) break;
            writeRow(console, row++, names);
            names.clear();
        }
        names += cell;
        ++shown;
    }
    if (!names.empty()) writeRow(console, row++, names);
    writeRow(console, row, countLine(listing.names.size(), shown));
    console.moveTo(row + 1, 1);
}
