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

}  // namespace

void showSourceListing(TextConsole& console, std::string_view pattern, const DirectoryListing& listing) {
    // The first 21 columns of the heading are blanked once the listing stands,
    // so the pattern begins behind them.
    console.moveTo(headingRow, 1);
    console.write(leftText(fitField(" Verzeichnis von", 21) + std::string(pattern), screenColumns));

    const std::size_t shown = std::min(listing.names.size(), shownAtMost);
    int row = firstNameRow;
    for (std::size_t index = 0; index < shown; ++index) {
        const int column = static_cast<int>(index % namesPerRow);
        row = firstNameRow + static_cast<int>(index / namesPerRow);
        console.moveTo(row, 1 + column * columnWidth);
        console.write(columnText(listing.names[index]));
    }
    const int countRow = shown == 0 ? firstNameRow : row + 1;
    console.moveTo(countRow, 1);
    console.write(countLine(listing.names.size(), shown));
    console.moveTo(countRow + 1, 1);
}
