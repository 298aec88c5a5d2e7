#pragma once
// Tests on the stored fields of article records that scans over whole files
// make for every record, so they are made on the bytes in place.

#include <cstddef>
#include <string_view>

// Whether text occurs in the width bytes at field, as findText(field, text)
// > 0 says (an empty text is found in any field). Reads up to 7 bytes past
// the field, which must be readable: the rest of the record.
bool fieldHolds(const char* field, std::size_t width, std::string_view text);

// Whether the field without the blanks at both of its ends is text.
bool fieldIs(const char* field, std::size_t width, std::string_view text);
