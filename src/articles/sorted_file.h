#pragma once
// "Artikel3.sor" put together from "ARTIKEL3.DAT": the lines of the
// unsorted file in the order of their article numbers, one window of the
// sorted file at a time, so that only that window's lines are held however
// long the file is. The unsorted file is read once per window.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string_view>
#include <vector>

#include "articles/number_order.h"
#include "platform/file_io.h"
#include "platform/read_buffer.h"

// Where each line goes.
struct SortedPlaces {
    std::vector<std::uint32_t> placeOf;  // by record (from 0)
    std::vector<std::uint16_t> lengths;  // by place, CR LF included
    std::vector<bool> sameAsBefore;      // the place's number is the one before it
};

// The places of the lines in order, each line lengths[record] long.
SortedPlaces placeLines(NumberOrder&& order, const std::vector<std::uint16_t>& lengths);

// The largest window, unless the lines of one number take more.
inline constexpr std::size_t sortWindowBytes = std::size_t{32} << 20;

// Writes the sorted file from the unsorted one, whose lines are
// unsortedLengths[record] long, and gives the version it leaves the sorted
// file in. Lines with the same number are put in ascending order of their
// whole lines, as a sort of all lines as text puts them, and places.lengths
// follows them. An unsorted file that is no longer in unsortedVersion, or
// changes while it is read (a run beside this one writing it), fails with
// "Datei wird benutzt".
FileVersion writeSortedFile(const std::filesystem::path& unsortedPath, const std::filesystem::path& sortedPath,
                            SortedPlaces& places, const std::vector<std::uint16_t>& unsortedLengths,
                            const FileVersion& unsortedVersion, std::size_t windowBytes = sortWindowBytes);

// The count lines of a file, line n lengthOf(n) bytes long, read a piece of
// whole lines at a time and handed to take(n, line).
inline constexpr std::size_t linePiece = 1 << 20;
template <class Length, class Take>
void forEachLine(const FileForReading& file, std::size_t count, Length&& lengthOf, Take&& take) {
    const ReadBuffer piece = makeReadBuffer(linePiece);
    off_t offset = 0;
    for (std::size_t n = 0; n < count;) {
        std::size_t size = 0, end = n;
        while (end < count && size + lengthOf(end) <= linePiece) size += lengthOf(end++);
        file.read(piece.get(), size, offset);
        offset += static_cast<off_t>(size);
        for (std::size_t at = 0; n < end; at += lengthOf(n++)) take(n, std::string_view(piece.get() + at, lengthOf(n)));
    }
}
