#pragma once
// The UTF-8 form of each CP437 byte as the DOS screen draws it, built once at
// compile time. Control bytes are shown as their glyphs (0 as a blank).

#include <array>
#include <cstdint>
#include <string_view>

#include "platform/codepage.h"

namespace utf8_glyphs {

struct Glyph {
    char bytes[3]{};  // every CP437 glyph lies in the Basic Multilingual Plane
    std::uint8_t size = 0;
};

inline constexpr std::array<Glyph, 256> table = [] {
    std::array<Glyph, 256> glyphs{};
    for (std::size_t byte = 0; byte < 256; ++byte) {
        const char32_t code = cp437::toUnicode[byte];
        Glyph& glyph = glyphs[byte];
        if (code < 0x80) {
            glyph.bytes[0] = static_cast<char>(code);
            glyph.size = 1;
        } else if (code < 0x800) {
            glyph.bytes[0] = static_cast<char>(0xC0 | (code >> 6));
            glyph.bytes[1] = static_cast<char>(0x80 | (code & 0x3F));
            glyph.size = 2;
        } else {
            if (code > 0xFFFF) throw "a CP437 glyph outside the Basic Multilingual Plane";
            glyph.bytes[0] = static_cast<char>(0xE0 | (code >> 12));
            glyph.bytes[1] = static_cast<char>(0x80 | ((code >> 6) & 0x3F));
            glyph.bytes[2] = static_cast<char>(0x80 | (code & 0x3F));
            glyph.size = 3;
        }
    }
    return glyphs;
}();

inline constexpr std::string_view of(char dosByte) {
    const Glyph& glyph = table[static_cast<unsigned char>(dosByte)];
    return {glyph.bytes, glyph.size};
}

}  // namespace utf8_glyphs
