#include "platform/key_decoder.h"

#include <utility>

#include "platform/codepage.h"
#include "platform/keys.h"

namespace {

constexpr char esc = '\x1b';

// One step of decoding: how many bytes it used (0 when the bytes end before
// the step is complete) and the key they make ("" for none).
struct Step {
    std::size_t length = 0;
    std::string key;
};

bool within(char byte, int low, int high) {
    const auto value = static_cast<unsigned char>(byte);
    return value >= low && value <= high;
}

// The numbers of a sequence's parameters; an empty one counts as 0 and
// stands for the default.
std::vector<int> numbersOf(std::string_view parameters) {
    std::vector<int> numbers{0};
    for (char byte : parameters) {
        if (byte == ';')
            numbers.push_back(0);
        else if (byte >= '0' && byte <= '9' && numbers.back() < 10000)
            numbers.back() = numbers.back() * 10 + (byte - '0');
    }
    return numbers;
}

// xterm's modifier parameter is 1 + Shift(1) + Alt(2) + Ctrl(4) + Meta(8).
bool plainOrShifted(int modifier) { return modifier <= 2; }

std::string keyIfPlain(const std::string& key, int modifier) { return plainOrShifted(modifier) ? key : std::string(); }

std::string csiKey(std::string_view parameters, char final) {
    if (!parameters.empty() && within(parameters[0], '<', '?')) return {};  // private sequences are no keys
    const std::vector<int> numbers = numbersOf(parameters);
    const int first = numbers[0];
    const int modifier = numbers.size() >= 2 ? numbers[1] : 1;
    switch (final) {
        case 'A': return keyIfPlain(keys::up, modifier);
        case 'B': return keyIfPlain(keys::down, modifier);
        case 'a': return keys::up;    // rxvt: Shift+Up
        case 'b': return keys::down;  // rxvt: Shift+Down
        case 'P': return first <= 1 ? keyIfPlain(keys::f1, modifier) : std::string();
        case '~':
            if (first == 11) return keyIfPlain(keys::f1, modifier);
            if (first == 3) return keyIfPlain(keys::del, modifier);
            return {};
        case '$':  // rxvt: the key with Shift
            if (first == 11) return keys::f1;
            if (first == 3) return keys::del;
            return {};
        default: return {};
    }
}

// ESC [ ... : parameter bytes, intermediate bytes, one final byte. rxvt ends
// its Shift variants with '$', which is an intermediate byte by the rules,
// so '$' right after the parameters ends the sequence.
Step decodeCsi(std::string_view text) {
    if (text.size() < 3) return {};
    if (text[2] == '[') {  // Linux console: ESC [ [ A is F1 (to E, F5)
        if (text.size() < 4) return {};
        if (!within(text[3], 0x40, 0x7E)) return {3, {}};
        return {4, text[3] == 'A' ? keys::f1 : std::string()};
    }
    std::size_t end = 2;
    while (end < text.size() && within(text[end], 0x30, 0x3F)) ++end;
    const std::string_view parameters = text.substr(2, end - 2);
    if (end < text.size() && text[end] == '$') return {end + 1, csiKey(parameters, '$')};
    while (end < text.size() && within(text[end], 0x20, 0x2F)) ++end;
    if (end == text.size()) return {};
    if (!within(text[end], 0x40, 0x7E)) return {end, {}};  // broken off: drop what came so far
    return {end + 1, csiKey(parameters, text[end])};
}

// ESC O x, in older xterms with the modifier before the final byte.
Step decodeSs3(std::string_view text) {
    std::size_t end = 2;
    while (end < text.size() && within(text[end], 0x30, 0x3F)) ++end;
    if (end == text.size()) return {};
    if (!within(text[end], 0x40, 0x7E)) return {end, {}};
    const std::vector<int> numbers = numbersOf(text.substr(2, end - 2));
    const int modifier = numbers.back() == 0 ? 1 : numbers.back();
    switch (text[end]) {
        case 'P': return {end + 1, keyIfPlain(keys::f1, modifier)};
        case 'A': return {end + 1, keyIfPlain(keys::up, modifier)};
        case 'B': return {end + 1, keyIfPlain(keys::down, modifier)};
        default: return {end + 1, {}};
    }
}

Step decodeUtf8(std::string_view text) {
    const auto lead = static_cast<unsigned char>(text[0]);
    const std::size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
    if (lead < 0xC2 || lead > 0xF4) return {1, {}};
    char32_t code = lead & (0x7F >> length);
    for (std::size_t i = 1; i < length; ++i) {
        if (i == text.size()) return {};
        if (!within(text[i], 0x80, 0xBF)) return {1, {}};
        code = (code << 6) | (static_cast<unsigned char>(text[i]) & 0x3F);
    }
    const char32_t lowest = length == 2 ? 0x80 : length == 3 ? 0x800 : 0x10000;
    if (code < lowest || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return {1, {}};
    const std::optional<char> dosByte = cp437::fromUnicode(code);
    return {length, dosByte ? std::string(1, *dosByte) : std::string()};
}

// The extended key of Alt with a typed character: the DOS scan code of its
// key, by the key's place on the keyboard; "" for none.
struct AltRow {
    std::string_view plain;
    std::string_view shifted;
    int firstScanCode;
};
constexpr AltRow altRows[] = {
    {"1234567890-=", "!@#$%^&*()_+", 120},  // Alt with the top row has codes of its own
    {"qwertyuiop[]", "QWERTYUIOP{}", 16},
    {"asdfghjkl;'`", "ASDFGHJKL:\"~", 30},
    {"\\zxcvbnm,./", "|ZXCVBNM<>?", 43},
};

std::string extendedKey(int scanCode) { return std::string{'\0', static_cast<char>(scanCode)}; }

std::string altKey(char byte) {
    for (const AltRow& row : altRows)
        for (const std::string_view characters : {row.plain, row.shifted})
            if (const std::size_t place = characters.find(byte); place != std::string_view::npos)
                return extendedKey(row.firstScanCode + static_cast<int>(place));
    switch (byte) {
        case ' ': return extendedKey(57);
        case '\r':
        case '\n': return extendedKey(28);
        case '\t': return extendedKey(165);
        case '\b':
        case '\x7f': return extendedKey(14);
        default: return {};  // Alt with a Ctrl key
    }
}

// Esc and the key typed with Alt. Alt+Esc cannot be told from Esc typed
// twice, so a second Esc starts a key of its own.
Step decodeAlt(std::string_view text) {
    if (text[1] == esc) return {1, keys::escape};
    if (within(text[1], 0x80, 0xFF)) {
        const Step character = decodeUtf8(text.substr(1));
        return character.length == 0 ? Step{} : Step{1 + character.length, {}};
    }
    return {2, altKey(text[1])};
}

Step decodeEscape(std::string_view text) {
    if (text.size() < 2) return {};
    if (text[1] == '[') return decodeCsi(text);
    if (text[1] == 'O') return decodeSs3(text);
    return decodeAlt(text);
}

Step decodeControl(char byte) {
    switch (byte) {
        case '\r':
        case '\n': return {1, keys::enter};
        case '\b':
        case '\x7f': return {1, keys::backspace};
        case '\t': return {1, keys::tab};
        default: return {1, {}};  // other Ctrl keys mean nothing here
    }
}

Step decodeStep(std::string_view text) {
    const char byte = text[0];
    if (byte == esc) return decodeEscape(text);
    if (within(byte, 0x80, 0xFF)) return decodeUtf8(text);
    if (within(byte, 0x20, 0x7E)) return {1, std::string(1, byte)};
    return decodeControl(byte);
}

}  // namespace

std::vector<std::string> KeyDecoder::feed(std::string_view bytes) {
    held_ += bytes;
    std::vector<std::string> keys;
    std::string_view rest = held_;
    while (!rest.empty()) {
        Step step = decodeStep(rest);
        if (step.length == 0) break;
        if (!step.key.empty()) keys.push_back(std::move(step.key));
        rest.remove_prefix(step.length);
    }
    held_ = std::string(rest);
    return keys;
}

std::vector<std::string> KeyDecoder::timeout() {
    const std::string held = std::exchange(held_, {});
    if (held == "\x1b") return {keys::escape};
    if (held == "\x1b[" || held == "\x1bO") return {altKey(held[1])};
    return {};
}
