/*
 * Builds the sorted file by dropping lines into precomputed slots instead of sorting the text as a
 * whole. placeLines turns the order of the records into a place for each record and must run
 * first, since writeSortedFile measures its windows by the lengths it fills in. For each window, a
 * pass over the whole unsorted file copies the window's lines into their slots, runs of equal
 * numbers are then settled among themselves, and the window is written before the next one is
 * measured.
 */
#include "articles/sorted_file.h"

#include <cerrno>
#include <cstring>

#include "articles/line_sort.h"
#include "platform/failures.h"

namespace {

struct Window {
    std::uint32_t first = 0, end = 0;  // places
    std::vector<std::size_t> offsets;  // of each place's line in the window, then the window's size
};

// Lines with the same number stay in one window.
Window nextWindow(const SortedPlaces& places, std::uint32_t first, std::size_t windowBytes) {
    Window window{first, first, {0}};
    const auto count = static_cast<std::uint32_t>(places.lengths.size());
    std::size_t size = 0;
    // The first place is taken whatever its length, so a window is never empty and the caller's
    // loop moves on. With windowBytes 100 and lengths 40, 50, 30, the window ends after two places
    // with offsets 0, 40, 90; if the third shares the second's number, it joins and 120 follows.
    while (window.end < count &&
           (window.end == first || size + places.lengths[window.end] <= windowBytes || places.sameAsBefore[window.end])) {
        size += places.lengths[window.end++];
        window.offsets.push_back(size);
    }
    return window;
}

void orderSameNumbers(SortedPlaces& places, const Window& window, char* text) {
    for (std::uint32_t place = window.first; place < window.end;) {
        std::uint32_t end = place + 1;
        while (end < window.end && places.sameAsBefore[end]) ++end;
        if (end - place > 1) {
            TextLines run;
            for (std::uint32_t p = place; p < end; ++p)
                addLine(run, std::string_view(text + window.offsets[p - window.first], places.lengths[p]));
            const std::vector<std::uint32_t> order = sortedOrder(run);
            char* at = text + window.offsets[place - window.first];
            for (std::size_t i = 0; i < order.size(); ++i) {
                const std::string_view line = lineAt(run, order[i]);
                std::memcpy(at, line.data(), line.size());
                at += line.size();
                // Reordering lines of 40 and 42 bytes to 42 and 40 shifts the boundary inside the
                // run but not the run's end at 82, so the offsets of later runs still hold.
                places.lengths[place + i] = static_cast<std::uint16_t>(line.size());
            }
        }
        place = end;
    }
}

}  // namespace

SortedPlaces placeLines(NumberOrder&& order, const std::vector<std::uint16_t>& lengths) {
    SortedPlaces places;
    places.placeOf.resize(order.records.size());
    places.lengths.resize(order.records.size());
    for (std::uint32_t place = 0; place < order.records.size(); ++place) {
        // Inverts the order: records 2, 0, 1 give placeOf[2] = 0, placeOf[0] = 1, placeOf[1] = 2.
        places.placeOf[order.records[place]] = place;
        places.lengths[place] = lengths[order.records[place]];
    }
    places.sameAsBefore = std::move(order.sameAsBefore);
    return places;
}

FileVersion writeSortedFile(const std::filesystem::path& unsortedPath, const std::filesystem::path& sortedPath,
                            SortedPlaces& places, const std::vector<std::uint16_t>& unsortedLengths,
                            const FileVersion& unsortedVersion, std::size_t windowBytes) {
    const FileForReading unsorted(unsortedPath);
    const auto checkUnchanged = [&](const FileVersion& version) {
        if (version != unsortedVersion) throw FileFailure("Datei wird benutzt", unsortedPath.string(), ETXTBSY);
    };
    checkUnchanged(unsorted.version());
    InPlaceFile sorted(sortedPath);
    const std::size_t count = places.lengths.size();
    ReadBuffer text;
    std::size_t room = 0;
    for (std::uint32_t first = 0; first < count;) {
        const Window window = nextWindow(places, first, windowBytes);
        const std::size_t size = window.offsets.back();
        if (size > room) {
            room = size;
            text = makeReadBuffer(room);
        }
        forEachLine(unsorted, count, [&](std::size_t record) { return unsortedLengths[record]; },
                    [&](std::size_t record, std::string_view line) {
                        const std::uint32_t place = places.placeOf[record];
                        if (place >= window.first && place < window.end)
                            std::memcpy(text.get() + window.offsets[place - window.first], line.data(), line.size());
                    });
        // Checked after the pass and before the write, so a window gathered across a change is not
        // written.
        checkUnchanged(unsorted.currentVersion());
        orderSameNumbers(places, window, text.get());
        sorted.write(std::string_view(text.get(), size));
        first = window.end;
    }
    return sorted.finish();
}
