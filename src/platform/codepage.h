#pragma once
// The DOS code page 437: every text the program holds, shows and stores is made
// of its bytes. The terminal shows them as Unicode; German literals in the
// source are UTF-8 and become CP437 at compile time through "..."_dos.

#include <array>
#include <cstddef>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>

namespace cp437 {

// Unicode code point of each CP437 byte, as the DOS text screen draws it.
inline constexpr std::array<char32_t, 256> toUnicode = {
    U' ',    U'\u263A', U'\u263B', U'\u2665', U'\u2666', U'\u2663', U'\u2660', U'\u2022',
    U'\u25D8', U'\u25CB', U'\u25D9', U'\u2642', U'\u2640', U'\u266A', U'\u266B', U'\u263C',
    U'\u25BA', U'\u25C4', U'\u2195', U'\u203C', U'\u00B6', U'\u00A7', U'\u25AC', U'\u21A8',
    U'\u2191', U'\u2193', U'\u2192', U'\u2190', U'\u221F', U'\u2194', U'\u25B2', U'\u25BC',
    U' ', U'!', U'"', U'#', U'$', U'%', U'&', U'\'', U'(', U')', U'*', U'+', U',', U'-', U'.', U'/',
    U'0', U'1', U'2', U'3', U'4', U'5', U'6', U'7', U'8', U'9', U':', U';', U'<', U'=', U'>', U'?',
    U'@', U'A', U'B', U'C', U'D', U'E', U'F', U'G', U'H', U'I', U'J', U'K', U'L', U'M', U'N', U'O',
    U'P', U'Q', U'R', U'S', U'T', U'U', U'V', U'W', U'X', U'Y', U'Z', U'[', U'\\', U']', U'^', U'_',
    U'`', U'a', U'b', U'c', U'd', U'e', U'f', U'g', U'h', U'i', U'j', U'k', U'l', U'm', U'n', U'o',
    U'p', U'q', U'r', U's', U't', U'u', U'v', U'w', U'x', U'y', U'z', U'{', U'|', U'}', U'~', U'\u2302',
    U'\u00C7', U'\u00FC', U'\u00E9', U'\u00E2', U'\u00E4', U'\u00E0', U'\u00E5', U'\u00E7',
    U'\u00EA', U'\u00EB', U'\u00E8', U'\u00EF', U'\u00EE', U'\u00EC', U'\u00C4', U'\u00C5',
    U'\u00C9', U'\u00E6', U'\u00C6', U'\u00F4', U'\u00F6', U'\u00F2', U'\u00FB', U'\u00F9',
    U'\u00FF', U'\u00D6', U'\u00DC', U'\u00A2', U'\u00A3', U'\u00A5', U'\u20A7', U'\u0192',
    U'\u00E1', U'\u00ED', U'\u00F3', U'\u00FA', U'\u00F1', U'\u00D1', U'\u00AA', U'\u00BA',
    U'\u00BF', U'\u2310', U'\u00AC', U'\u00BD', U'\u00BC', U'\u00A1', U'\u00AB', U'\u00BB',
    U'\u2591', U'\u2592', U'\u2593', U'\u2502', U'\u2524', U'\u2561', U'\u2562', U'\u2556',
    U'\u2555', U'\u2563', U'\u2551', U'\u2557', U'\u255D', U'\u255C', U'\u255B', U'\u2510',
    U'\u2514', U'\u2534', U'\u252C', U'\u251C', U'\u2500', U'\u253C', U'\u255E', U'\u255F',
    U'\u255A', U'\u2554', U'\u2569', U'\u2566', U'\u2560', U'\u2550', U'\u256C', U'\u2567',
    U'\u2568', U'\u2564', U'\u2565', U'\u2559', U'\u2558', U'\u2552', U'\u2553', U'\u256B',
    U'\u256A', U'\u2518', U'\u250C', U'\u2588', U'\u2584', U'\u258C', U'\u2590', U'\u2580',
    U'\u03B1', U'\u00DF', U'\u0393', U'\u03C0', U'\u03A3', U'\u03C3', U'\u00B5', U'\u03C4',
    U'\u03A6', U'\u0398', U'\u03A9', U'\u03B4', U'\u221E', U'\u03C6', U'\u03B5', U'\u2229',
    U'\u2261', U'\u00B1', U'\u2265', U'\u2264', U'\u2320', U'\u2321', U'\u00F7', U'\u2248',
    U'\u00B0', U'\u2219', U'\u00B7', U'\u221A', U'\u207F', U'\u00B2', U'\u25A0', U'\u00A0',
};

// The CP437 byte that shows a code point; none for characters CP437 lacks.
// Below 0x80 the code point is the byte (control characters included).
constexpr std::optional<char> fromUnicode(char32_t codePoint) {
    if (codePoint < 0x80) return static_cast<char>(codePoint);
    for (std::size_t byte = 0x80; byte < 0x100; ++byte)
        if (toUnicode[byte] == codePoint) return static_cast<char>(byte);
    return std::nullopt;
}

// Decodes one UTF-8 sequence at text[pos]; advances pos. Returns U+FFFD for a
// malformed sequence (consuming one byte).
constexpr char32_t decodeUtf8(std::string_view text, std::size_t& pos) {
    const auto lead = static_cast<unsigned char>(text[pos]);
    int extra = lead < 0x80 ? 0 : lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : -1;
    if (extra < 0 || pos + static_cast<std::size_t>(extra) >= text.size() + (extra == 0 ? 1 : 0)) {
        ++pos;
        return extra == 0 ? lead : U'\uFFFD';
    }
    char32_t codePoint = extra == 0 ? lead : lead & (0x3F >> extra);
    for (int i = 1; i <= extra; ++i) {
        const auto next = static_cast<unsigned char>(text[pos + static_cast<std::size_t>(i)]);
        if ((next & 0xC0) != 0x80) {
            ++pos;
            return U'\uFFFD';
        }
        codePoint = (codePoint << 6) | (next & 0x3F);
    }
    pos += static_cast<std::size_t>(extra) + 1;
    return codePoint;
}

// Appends the UTF-8 form of a code point.
inline void appendUtf8(std::string& out, char32_t codePoint) {
    if (codePoint < 0x80) {
        out += static_cast<char>(codePoint);
    } else if (codePoint < 0x800) {
        out += static_cast<char>(0xC0 | (codePoint >> 6));
        out += static_cast<char>(0x80 | (codePoint & 0x3F));
    } else if (codePoint < 0x10000) {
        out += static_cast<char>(0xE0 | (codePoint >> 12));
        out += static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (codePoint & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (codePoint >> 18));
        out += static_cast<char>(0x80 | ((codePoint >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (codePoint & 0x3F));
    }
}

// A CP437 text as UTF-8, for messages outside the DOS screen (stderr).
inline std::string toUtf8(std::string_view dosText) {
    std::string out;
    for (char byte : dosText) appendUtf8(out, toUnicode[static_cast<unsigned char>(byte)]);
    return out;
}

// A UTF-8 text from outside the program (the command line, a text file) as
// CP437; none when it is no UTF-8 or holds a character CP437 lacks.
inline std::optional<std::string> fromUtf8(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    for (std::size_t pos = 0; pos < utf8.size();) {
        const char32_t codePoint = decodeUtf8(utf8, pos);
        const std::optional<char> byte = codePoint == U'\uFFFD' ? std::nullopt : fromUnicode(codePoint);
        if (!byte) return std::nullopt;
        out += *byte;
    }
    return out;
}

// A UTF-8 text converted to CP437 bytes, for compile-time literals.
template <std::size_t N>
struct Utf8Literal {
    char bytes[N]{};
    consteval Utf8Literal(const char (&text)[N]) {
        for (std::size_t i = 0; i < N; ++i) bytes[i] = text[i];
    }
    constexpr std::string_view view() const { return {bytes, N - 1}; }
};

consteval std::size_t dosLength(std::string_view utf8) {
    std::size_t length = 0;
    for (std::size_t pos = 0; pos < utf8.size(); ++length) decodeUtf8(utf8, pos);
    return length;
}

template <Utf8Literal Text>
struct DosLiteral {
    static constexpr std::size_t size = dosLength(Text.view());
    static constexpr std::array<char, size + 1> bytes = [] {
        std::array<char, size + 1> out{};
        std::string_view utf8 = Text.view();
        std::size_t pos = 0;
        for (std::size_t i = 0; i < size; ++i) {
            auto byte = fromUnicode(decodeUtf8(utf8, pos));
            if (!byte) throw std::logic_error("character has no CP437 code");
            out[i] = *byte;
        }
        return out;
    }();
};

#if defined(__clang__) && __clang_major__ < 15
// clang 14 crashes whenever it prints an expression that holds a literal of
// a string literal operator template with a class-type parameter, which it
// does in the notes of every failed attempt at constant evaluation (any
// std::string variable initialised from such a literal). It is given the
// older form of the operator instead, whose literals it prints fine: the
// characters as a template parameter pack, the converted bytes in a
// variable template named by the bytes.
template <char... Bytes>
inline constexpr char dosBytes[] = {Bytes..., '\0'};

template <Utf8Literal Text, std::size_t... Index>
consteval std::string_view dosView(std::index_sequence<Index...>) {
    return {dosBytes<DosLiteral<Text>::bytes[Index]...>, sizeof...(Index)};
}

template <char... Utf8>
consteval std::string_view dosViewOf() {
    constexpr char text[] = {Utf8..., '\0'};
    constexpr Utf8Literal<sizeof text> literal(text);
    return dosView<literal>(std::make_index_sequence<DosLiteral<literal>::size>{});
}
#endif

}  // namespace cp437

// "Stückliste"_dos is the CP437 text of the literal; a character that CP437
// lacks is a compile error.
#if defined(__clang__) && __clang_major__ < 15
#pragma clang diagnostic push
#pragma clang diagnostic ignored "-Wgnu-string-literal-operator-template"
template <typename Char, Char... Utf8>
consteval std::string_view operator""_dos() {
    return cp437::dosViewOf<Utf8...>();
}
#pragma clang diagnostic pop
#else
template <cp437::Utf8Literal Text>
consteval std::string_view operator""_dos() {
    return {cp437::DosLiteral<Text>::bytes.data(), cp437::DosLiteral<Text>::size};
}
#endif
