#pragma once
// The part lists of the source directory shown the way a DOS wide listing
// looked: a heading line, the names in columns, a line with the count.

#include <string_view>

#include "console/text_console.h"
#include "platform/dos_names.h"

// The listing from row 4, kept within rows 4 to 24: the heading (the pattern
// from column 22 on) on row 4, then the names in columns of 16 characters
// from row 5 (a longer name whole, over as many columns as it needs) and the
// count below them. When more names match than rows 5 to 23 hold, the ones
// that fit are shown and the count line says how many.
void showSourceListing(TextConsole& console, std::string_view pattern, const DirectoryListing& listing);
