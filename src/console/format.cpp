#include "console/format.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <system_error>
#include <utility>

namespace {

// Whether a number's text may come from a shortcut that is exact in its
// range, or must come from the value's whole decimal expansion (the
// reference the shortcuts are tested against).
enum class Shortcuts { Allowed, Refused };

// 10^0 to 10^22, each exact in a double: 10^n = 5^n * 2^n and 5^22 < 2^53.
constexpr std::array<double, 23> powersOfTen = [] {
    std::array<double, 23> powers{};
    double power = 1;
    for (double& entry : powers) {
        entry = power;
        power *= 10;
    }
    return powers;
}();

constexpr std::array<std::uint64_t, 20> wholePowersOfTen = [] {
    std::array<std::uint64_t, 20> powers{};
    std::uint64_t power = 1;
    for (std::uint64_t& entry : powers) {
        entry = power;
        power *= 10;
    }
    return powers;
}();

int decimalDigitCount(std::uint64_t n) {
    int count = 1;
    while (count < 20 && n >= wholePowersOfTen[static_cast<std::size_t>(count)]) ++count;
    return count;
}

// A magnitude rounded to at most seven significant digits, without trailing
// zeros: digits d1 ... dn and the power e with magnitude = 0.d1...dn * 10^e.
struct SignificantDigits {
    std::array<char, 7> digits{};
    int count = 0;
    int exponent = 0;
    std::string_view view() const { return {digits.data(), static_cast<std::size_t>(count)}; }
};

// 10^0 to 10^10, each exact in a float: 5^10 < 2^24.
constexpr std::array<float, 11> floatPowersOfTen = {1e0f, 1e1f, 1e2f, 1e3f, 1e4f, 1e5f,
                                                    1e6f, 1e7f, 1e8f, 1e9f, 1e10f};

// The value of a number text of at most seven digits m with at most ten of
// them after the point, as scanNumber reads it (see scanPlainNumber).
float shortDecimal(bool negative, std::uint64_t m, std::size_t decimals) {
    const float magnitude = static_cast<float>(m) / floatPowersOfTen[decimals];
    return negative ? -magnitude : magnitude;
}

// "00" to "99": two digits at a time.
constexpr std::array<char, 200> digitPairs = [] {
    std::array<char, 200> pairs{};
    for (std::size_t n = 0; n < 100; ++n) {
        pairs[2 * n] = static_cast<char>('0' + n / 10);
        pairs[2 * n + 1] = static_cast<char>('0' + n % 10);
    }
    return pairs;
}();

// The two digits of n < 100 at out.
void putPair(char* out, std::uint64_t n) {
    out[0] = digitPairs[2 * n];
    out[1] = digitPairs[2 * n + 1];
}

// From the seven digits of rounded (10^6 <= rounded <= 10^7, 10^7 being a
// carry out of the front) and the power e of 0.d1...d7 * 10^e.
SignificantDigits fromSevenDigits(std::uint64_t rounded, int exponent) {
    if (rounded == wholePowersOfTen[7]) {
        rounded = wholePowersOfTen[6];
        ++exponent;
    }
    SignificantDigits result;
    char* const digits = result.digits.data();
    const std::uint64_t high = rounded / 10000, low = rounded % 10000;  // 100..999 and 0..9999
    digits[0] = static_cast<char>('0' + high / 100);
    putPair(digits + 1, high % 100);
    putPair(digits + 3, low / 100);
    putPair(digits + 5, low % 100);
    result.count = 7;
    while (digits[result.count - 1] == '0') --result.count;
    result.exponent = exponent;
    return result;
}

// A whole magnitude n >= 1: its first seven digits, the first dropped one
// deciding the rounding, all in integer arithmetic and so exact.
SignificantDigits wholeSignificantDigits(std::uint64_t n) {
    const int count = decimalDigitCount(n);
    if (count <= 7) return fromSevenDigits(n * wholePowersOfTen[static_cast<std::size_t>(7 - count)], count);
    const std::uint64_t dropped = wholePowersOfTen[static_cast<std::size_t>(count - 7)];
    // The dropped digits are half of their power or more exactly when the
    // first of them is 5 or more.
    const std::uint64_t kept = n / dropped + (2 * (n % dropped) >= dropped ? 1 : 0);
    return fromSevenDigits(kept, count);
}

// Whole: every float from 2^23 on is; below, truncating to an integer and
// back gives the value itself exactly when it is whole.
bool isWhole(float magnitude) {
    return magnitude >= 0x1p23f || static_cast<float>(static_cast<std::int32_t>(magnitude)) == magnitude;
}

// The seven significant digits of every whole magnitude below 2^64 and of
// every magnitude from 10^-6 to 10^7, without the decimal expansion; nothing
// for the others.
//
// Why this is exact: a float is M * 2^a with M < 2^24. For k <= 12, 10^k is
// 5^k * 2^k with 5^k < 2^28, so magnitude * 10^k = (M * 5^k) * 2^(a+k) with
// M * 5^k < 2^52 fits a double's 53 bits and the product is the exact one.
// That holds for q = magnitude * 10^12, so comparing q with the exact powers
// of ten finds the k that puts p = magnitude * 10^k into [10^6, 10^7) without
// any error, and p is exact too. Write p = I * u with I < 2^52 an integer and
// u a power of two. If u >= 1/2, p + 1/2 is a multiple of 1/2 below 2^24;
// otherwise it is (I + 1/(2u)) * u, and p >= 10^6 gives 1/(2u) <= I / (2 * 10^6),
// so the multiplier stays below 2^53. Either way p + 1/2 is exact, and its
// integer part is p rounded half up: the first dropped digit of 5 or more
// rounds up, taken from the exact stored value.
std::optional<SignificantDigits> shortcutSignificantDigits(float magnitude) {
    if (isWhole(magnitude)) {
        if (magnitude >= 0x1p64f) return std::nullopt;
        return wholeSignificantDigits(static_cast<std::uint64_t>(magnitude));
    }
    // Not whole, so below 2^23.
    const double m = magnitude;
    const double q = m * powersOfTen[12];
    if (q < powersOfTen[6]) return std::nullopt;  // below 10^-6
    int j = 18;
    while (q < powersOfTen[static_cast<std::size_t>(j)]) --j;
    const int k = 18 - j;
    const double p = m * powersOfTen[static_cast<std::size_t>(k)];
    return fromSevenDigits(static_cast<std::uint64_t>(p + 0.5), 7 - k);
}

// The exact decimal digits of a float's magnitude, in scientific form:
// digits d1 d2 ... and the power e with magnitude = 0.d1d2... * 10^e.
struct ExactDigits {
    std::string digits;
    int exponent;
};

ExactDigits exactDigits(double magnitude) {
    char text[160];
    // 112 digits after the first are more than any float's exact expansion needs.
    auto result = std::to_chars(text, text + sizeof text, magnitude, std::chars_format::scientific, 112);
    std::string_view written(text, static_cast<std::size_t>(result.ptr - text));
    const auto marker = written.find('e');
    int power = 0;
    const char* powerText = written.data() + marker + 1;
    if (*powerText == '+') ++powerText;  // from_chars takes no plus sign
    std::from_chars(powerText, written.data() + written.size(), power);
    ExactDigits exact{{}, power + 1};
    for (char c : written.substr(0, marker))
        if (c != '.') exact.digits += c;
    return exact;
}

// Adds one unit in the last place of a digit string; true when the carry
// ran out of the front ("999" becomes "000" and needs a leading 1).
bool incrementDigits(std::string& digits) {
    for (auto position = digits.rbegin(); position != digits.rend(); ++position) {
        if (*position != '9') {
            ++*position;
            return false;
        }
        *position = '0';
    }
    return true;
}

// The seven significant digits of any non-zero finite magnitude, from its
// exact expansion.
SignificantDigits expandedSignificantDigits(float magnitude) {
    ExactDigits exact = exactDigits(static_cast<double>(magnitude));
    std::string digits = exact.digits.substr(0, 7);
    if (exact.digits.size() > 7 && exact.digits[7] >= '5' && incrementDigits(digits)) {
        digits.insert(0, 1, '1');
        digits.pop_back();
        ++exact.exponent;
    }
    digits.erase(digits.find_last_not_of('0') + 1);
    SignificantDigits result;
    digits.copy(result.digits.data(), result.digits.size());
    result.count = static_cast<int>(digits.size());
    result.exponent = exact.exponent;
    return result;
}

SignificantDigits significantDigits(float magnitude, Shortcuts shortcuts) {
    if (shortcuts == Shortcuts::Allowed)
        if (const auto digits = shortcutSignificantDigits(magnitude)) return *digits;
    return expandedSignificantDigits(magnitude);
}

// Raw writers for the texts below: each takes the position to write at and
// returns the position after what it wrote. The pieces are a few bytes long,
// so they are copied byte by byte rather than through a call.
char* put(char* out, std::string_view text) {
    for (const char c : text) *out++ = c;
    return out;
}

char* putRepeated(char* out, char c, std::size_t count) {
    for (; count > 0; --count) *out++ = c;
    return out;
}

// Room for 20 digits at out.
char* putWhole(char* out, std::uint64_t n) { return std::to_chars(out, out + 20, n).ptr; }

char* writeExponentNotation(char* out, const SignificantDigits& rounded) {
    const std::string_view digits = rounded.view();
    *out++ = digits[0];
    if (digits.size() > 1) {
        *out++ = '.';
        out = put(out, digits.substr(1));
    }
    const int power = rounded.exponent - 1;
    *out++ = 'E';
    *out++ = power < 0 ? '-' : '+';
    const auto size = static_cast<std::uint64_t>(std::abs(power));
    if (size < 10) *out++ = '0';
    return putWhole(out, size);
}

char* writeFixedNotation(char* out, const SignificantDigits& rounded) {
    const std::string_view digits = rounded.view();
    const int exponent = rounded.exponent;
    if (exponent <= 0) {
        *out++ = '.';
        out = putRepeated(out, '0', static_cast<std::size_t>(-exponent));
        return put(out, digits);
    }
    if (exponent >= rounded.count) {
        out = put(out, digits);
        return putRepeated(out, '0', static_cast<std::size_t>(exponent - rounded.count));
    }
    out = put(out, digits.substr(0, static_cast<std::size_t>(exponent)));
    *out++ = '.';
    return put(out, digits.substr(static_cast<std::size_t>(exponent)));
}

bool isFixedNotation(const SignificantDigits& rounded) {
    return rounded.exponent <= 7 && std::abs(rounded.exponent - rounded.count) <= 7;
}

char* writeDigits(char* out, const SignificantDigits& rounded) {
    return isFixedNotation(rounded) ? writeFixedNotation(out, rounded) : writeExponentNotation(out, rounded);
}

// Infinity and NaN come only from damaged files or absurd input; they are
// printed as words rather than as what the digit rules would make of them.
char* writeNotANumber(char* out, float value, std::string_view positiveSign) {
    if (std::isnan(value)) return put(put(out, positiveSign), "NAN");
    return put(put(out, value < 0 ? std::string_view("-") : positiveSign), "INF");
}

// Quantities, counts and many prices are whole and below 10^7: their seven
// significant digits are the number's own digits with nothing cut, and the
// fixed notation writes them as they are, without a point.
bool isShortWhole(float magnitude) { return magnitude < 1e7f && isWhole(magnitude); }

char* writePlain(char* out, float value, Shortcuts shortcuts) {
    if (value == 0) return put(out, " 0");
    if (!std::isfinite(value)) return writeNotANumber(out, value, " ");
    *out++ = value < 0 ? '-' : ' ';
    const float magnitude = std::fabs(value);
    if (shortcuts == Shortcuts::Allowed && isShortWhole(magnitude))
        return putWhole(out, static_cast<std::uint64_t>(magnitude));
    return writeDigits(out, significantDigits(magnitude, shortcuts));
}

// The digits of magnitude * 10^decimals rounded half away from zero, from
// the exact fixed-point expansion.
std::string expandedRoundedDigits(float magnitude, std::size_t decimals) {
    char text[256];
    auto result = std::to_chars(text, text + sizeof text, static_cast<double>(magnitude), std::chars_format::fixed, 150);
    std::string_view exact(text, static_cast<std::size_t>(result.ptr - text));
    const auto dot = exact.find('.');
    std::string digits(exact.substr(0, dot));
    std::string_view fraction = exact.substr(dot + 1);
    digits += fraction.substr(0, decimals);
    if (fraction[decimals] >= '5' && incrementDigits(digits)) digits.insert(0, 1, '1');
    return digits;
}

// For up to two decimals and a magnitude below 10^13 the rounding needs no
// expansion. The product with 1, 10 or 100 is M * 5^n * 2^(a+n) with
// M * 5^n < 2^29, so it is exact in a double, and it stays below 2^50.
// Adding 1/2 is then exact as well (the sum is a multiple of the smaller of
// 1/2 and the product's last bit, and has fewer than 53 bits of them), or,
// for a product below 2^-22, cannot reach 1. So the integer part of the sum
// is the half-up rounding of the exact value.
bool hasRoundingShortcut(float magnitude, std::size_t decimals) { return decimals <= 2 && magnitude < 1e13f; }

// Masks are a few characters long: looked at one by one, not through a call.
MaskShape shapeOf(std::string_view mask) { return maskShape(mask); }

// Blanks from out to end. Fields are a few bytes wide: words, the last one
// overlapping the one before, cost less than a call.
void fillBlanks(char* out, char* end) {
    constexpr char eight[8] = {' ', ' ', ' ', ' ', ' ', ' ', ' ', ' '};
    const auto width = static_cast<std::size_t>(end - out);
    if (width >= 8) {
        for (std::size_t at = 0; at + 8 < width; at += 8) std::memcpy(out + at, eight, 8);
        std::memcpy(end - 8, eight, 8);
    } else if (width >= 4) {
        std::memcpy(out, eight, 4);
        std::memcpy(end - 4, eight, 4);
    } else {
        for (char* at = out; at != end; ++at) *at = ' ';
    }
}

// The field of a value that fits its mask, from the magnitude scaled and
// rounded as above: the same characters as the general rule below writes
// (blanks, sign, the digits or the 0 below 1, the point, the decimals),
// written from the field's right end, as a right-aligned field is made.
// Nothing when the value does not fit. At most two decimals.
char* writeFittingField(char* out, const MaskShape& shape, bool negative, std::uint64_t rounded) {
    // Divided by a constant, which costs a multiplication instead of a division.
    const auto split = [rounded](std::uint64_t unit) { return std::pair{rounded / unit, rounded % unit}; };
    auto [whole, fraction] = shape.decimals == 0 ? split(1) : shape.decimals == 1 ? split(10) : split(100);
    const std::size_t digits = whole == 0 ? 0 : static_cast<std::size_t>(decimalDigitCount(whole));
    const std::size_t needed = digits + (negative ? 1 : 0);
    if (needed > shape.before) return nullptr;
    char* const end = out + shape.before + (shape.hasPoint ? 1 + shape.decimals : 0);
    fillBlanks(out, end);  // the digits then go over them from the right
    char* at = end;
    if (shape.decimals == 2) {
        at -= 2;
        putPair(at, fraction);
    } else if (shape.decimals == 1) {
        *--at = static_cast<char>('0' + fraction);
    }
    if (shape.hasPoint) *--at = '.';
    if (whole == 0 && needed != shape.before) *--at = '0';
    for (; whole >= 10; whole /= 100) {
        at -= 2;
        putPair(at, whole % 100);
    }
    if (whole != 0) *--at = static_cast<char>('0' + whole);
    if (negative) *--at = '-';
    return end;
}

// The digits of magnitude * 10^decimals rounded half away from zero, taken
// from the exact stored value, and split into the integer digits without
// leading zeros (none below 1) and exactly that many decimal digits.
struct RoundedFixed {
    std::string digits;
    std::string_view integerDigits;
    std::string_view decimalDigits;
};

void roundFixed(float magnitude, std::size_t decimals, Shortcuts shortcuts, RoundedFixed& rounded) {
    std::string& digits = rounded.digits;
    if (shortcuts == Shortcuts::Allowed && hasRoundingShortcut(magnitude, decimals)) {
        char text[24];
        const double scaled = static_cast<double>(magnitude) * powersOfTen[decimals];
        digits.assign(text, putWhole(text, static_cast<std::uint64_t>(scaled + 0.5)));
    } else {
        digits = expandedRoundedDigits(magnitude, decimals);
    }
    if (digits.size() < decimals) digits.insert(0, decimals - digits.size(), '0');
    std::string_view integerDigits(digits.data(), digits.size() - decimals);
    integerDigits.remove_prefix(std::min(integerDigits.find_first_not_of('0'), integerDigits.size()));
    rounded.integerDigits = integerDigits;
    rounded.decimalDigits = std::string_view(digits).substr(digits.size() - decimals);
}

char* writeMaskedWith(char* out, float value, const MaskShape& shape, Shortcuts shortcuts) {
    if (!std::isfinite(value)) {
        *out++ = '%';
        return writeNotANumber(out, value, "");
    }
    const bool negative = value < 0;
    const float magnitude = std::fabs(value);
    if (shortcuts == Shortcuts::Allowed && hasRoundingShortcut(magnitude, shape.decimals)) {
        const double scaled = static_cast<double>(magnitude) * powersOfTen[shape.decimals];
        if (char* const end = writeFittingField(out, shape, negative, static_cast<std::uint64_t>(scaled + 0.5)))
            return end;
    }

    RoundedFixed rounded;
    roundFixed(magnitude, shape.decimals, shortcuts, rounded);
    const std::size_t needed = rounded.integerDigits.size() + (negative ? 1 : 0);
    const bool overflow = needed > shape.before;
    // Far too wide for the mask: the digits would push every later field
    // away, so the overflow mark comes with the exponent form instead.
    constexpr std::size_t widestOverflow = 4;
    if (needed > shape.before + widestOverflow) {
        out = put(out, negative ? "%-" : "%");
        return writeExponentNotation(out, significantDigits(magnitude, shortcuts));
    }
    // Below 1 the digit before the point is a 0, in the last free position
    // or behind the overflow mark; a field filled by the sign alone has none.
    const bool zero = rounded.integerDigits.empty() && needed != shape.before;

    if (overflow)
        *out++ = '%';
    else
        out = putRepeated(out, ' ', shape.before - needed - (zero ? 1 : 0));
    if (negative) *out++ = '-';
    out = zero ? put(out, "0") : put(out, rounded.integerDigits);
    if (shape.hasPoint) {
        *out++ = '.';
        out = put(out, rounded.decimalDigits);
    }
    return out;
}

// What scanNumber reads from the fixed notation of rounded, without the
// text. That text is the digits with a point among them or zeros before or
// after them: d1...dn followed by e - n zeros when e >= n, and with n - e
// digits after the point otherwise (zeros after the point first when e < 0).
// The fixed notation keeps both counts at seven or less, so the text holds
// at most seven digits and seven decimals, which scanPlainNumber reads
// through shortDecimal: the same call here gives the same float.
float fixedValueAsRead(const SignificantDigits& rounded, bool negative) {
    std::uint64_t m = 0;
    for (const char digit : rounded.view()) m = 10 * m + static_cast<std::uint64_t>(digit - '0');
    const int zeros = rounded.exponent - rounded.count;
    if (zeros >= 0) return shortDecimal(negative, m * wholePowersOfTen[static_cast<std::size_t>(zeros)], 0);
    return shortDecimal(negative, m, static_cast<std::size_t>(-zeros));
}

// Infinity and NaN: read back from their text, without the blank of a
// positive number.
char* writeReadBack(char* out, float value, float& asRead) {
    char* const end = writePlain(out, value, Shortcuts::Allowed);
    asRead = parseNumber(std::string_view(*out == ' ' ? out + 1 : out, end));
    return end;
}

std::string plainText(float value, Shortcuts shortcuts) {
    char text[plainNumberLimit];
    return std::string(text, writePlain(text, value, shortcuts));
}

std::string maskedText(float value, std::string_view mask, Shortcuts shortcuts) {
    char shortText[64];
    if (maskedLimit(mask) <= sizeof shortText)
        return std::string(shortText, writeMaskedWith(shortText, value, shapeOf(mask), shortcuts));
    std::string text(maskedLimit(mask), '\0');
    text.resize(static_cast<std::size_t>(writeMaskedWith(text.data(), value, shapeOf(mask), shortcuts) - text.data()));
    return text;
}

}  // namespace

char* writeNumber(char* out, float value) { return writePlain(out, value, Shortcuts::Allowed); }

char* writeNumber(char* out, float value, float& asRead) {
    if (value == 0) {
        asRead = shortDecimal(false, 0, 0);  // how scanPlainNumber reads the "0" written
        return writePlain(out, value, Shortcuts::Allowed);
    }
    if (!std::isfinite(value)) return writeReadBack(out, value, asRead);
    const bool negative = value < 0;
    const float magnitude = std::fabs(value);
    if (isShortWhole(magnitude)) {
        // At most seven digits and no point: scanPlainNumber reads them
        // through shortDecimal.
        const auto whole = static_cast<std::uint64_t>(magnitude);
        asRead = shortDecimal(negative, whole, 0);
        *out++ = negative ? '-' : ' ';
        return putWhole(out, whole);
    }
    *out++ = negative ? '-' : ' ';
    const SignificantDigits rounded = significantDigits(magnitude, Shortcuts::Allowed);
    if (!isFixedNotation(rounded)) {
        char* const end = writeExponentNotation(out, rounded);
        asRead = parseNumber(std::string_view(negative ? out - 1 : out, end));
        return end;
    }
    asRead = fixedValueAsRead(rounded, negative);
    return writeFixedNotation(out, rounded);
}

char* writeMasked(char* out, float value, std::string_view mask) {
    return writeMaskedWith(out, value, shapeOf(mask), Shortcuts::Allowed);
}

char* writeMasked(char* out, float value, const MaskShape& shape) {
    return writeMaskedWith(out, value, shape, Shortcuts::Allowed);
}

void appendNumber(std::string& out, float value) {
    char text[plainNumberLimit];
    out.append(text, writeNumber(text, value));
}

std::string formatNumber(float value) { return plainText(value, Shortcuts::Allowed); }

std::string formatMasked(float value, std::string_view mask) { return maskedText(value, mask, Shortcuts::Allowed); }

std::string formatNumberFromExpansion(float value) { return plainText(value, Shortcuts::Refused); }

std::string formatMaskedFromExpansion(float value, std::string_view mask) {
    return maskedText(value, mask, Shortcuts::Refused);
}

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// A character that is ignored inside a number or begins an exponent.
bool continuesNumber(char c) {
    switch (c) {
        case ' ': case '\t': case '\r': case '\n': case 'E': case 'e': case 'D': case 'd':
            return true;
        default:
            return false;
    }
}

// Most numbers are a sign, digits and a point, with nothing ignored inside
// them and no exponent after them: then their characters are the text as it
// stands, and they need not be collected one by one. Anything else is left to
// the full scan.
//
// A number of at most seven digits with at most ten of them after the point
// needs no from_chars either: its digits m are below 2^24 and 10^k is exact
// in a float, so one division of the two floats, rounded to nearest as every
// IEEE division is, gives the float nearest to m / 10^k, which is what
// from_chars gives. (Where floats are divided in a wider format and then
// rounded, the result is the same: with at least 2 * 24 + 2 bits the second
// rounding never changes a quotient of two floats.)
std::optional<ScannedNumber> scanPlainNumber(std::string_view text) {
    const bool negative = text[0] == '-';
    std::size_t end = negative || text[0] == '+' ? 1 : 0;
    std::uint64_t m = 0;  // the digits as one number, while there are few enough of them
    std::size_t digits = 0, decimals = 0;
    for (; end < text.size() && isDigit(text[end]); ++end, ++digits) m = 10 * m + static_cast<std::uint64_t>(text[end] - '0');
    if (end < text.size() && text[end] == '.') {
        for (++end; end < text.size() && isDigit(text[end]); ++end, ++digits, ++decimals)
            m = 10 * m + static_cast<std::uint64_t>(text[end] - '0');
    }
    if (digits == 0 || (end < text.size() && continuesNumber(text[end]))) return std::nullopt;
    ScannedNumber scanned{0, end, true};
    if (digits <= 7 && decimals < floatPowersOfTen.size()) {
        scanned.value = shortDecimal(negative, m, decimals);
        return scanned;
    }
    // from_chars takes no plus sign.
    const std::size_t start = text[0] == '+' ? 1 : 0;
    if (std::from_chars(text.data() + start, text.data() + end, scanned.value).ec != std::errc()) return std::nullopt;
    return scanned;
}

}  // namespace

ScannedNumber scanNumber(std::string_view text) {
    if (text.empty()) return {};
    if (const auto plain = scanPlainNumber(text)) return *plain;
    std::string clean;  // the number's characters without the ignored ones
    std::size_t position = 0;
    std::size_t taken = 0;  // text length up to the last character that belongs to the number
    auto skipIgnored = [&] {
        while (position < text.size() &&
               (text[position] == ' ' || text[position] == '\t' || text[position] == '\r' || text[position] == '\n'))
            ++position;
    };
    auto accept = [&](char c) {
        clean += c;
        taken = ++position;
    };
    auto digitsFollow = [&] {
        bool any = false;
        for (skipIgnored(); position < text.size() && text[position] >= '0' && text[position] <= '9'; skipIgnored()) {
            accept(text[position]);
            any = true;
        }
        return any;
    };

    skipIgnored();
    if (position < text.size() && (text[position] == '-' || text[position] == '+')) accept(text[position]);
    bool mantissa = digitsFollow();
    skipIgnored();
    if (position < text.size() && text[position] == '.') {
        accept('.');
        mantissa = digitsFollow() || mantissa;
    }
    if (!mantissa) return {};

    skipIgnored();
    if (position < text.size() && std::string_view("EeDd").find(text[position]) != std::string_view::npos) {
        const std::size_t mark = clean.size();
        const std::size_t takenBefore = taken;
        const std::size_t positionBefore = position;
        accept('e');
        skipIgnored();
        if (position < text.size() && (text[position] == '-' || text[position] == '+')) accept(text[position]);
        if (!digitsFollow()) {  // an exponent letter without digits is not part of the number
            clean.resize(mark);
            taken = takenBefore;
            position = positionBefore;
        }
    }

    std::string_view number = clean;
    if (number.front() == '+') number.remove_prefix(1);
    ScannedNumber scanned{0, taken, true};
    auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), scanned.value);
    (void)end;
    if (error == std::errc::result_out_of_range) {
        const double wide = std::strtod(std::string(number).c_str(), nullptr);
        scanned.inRange = std::fabs(wide) <= FLT_MAX;
        scanned.value = scanned.inRange ? static_cast<float>(wide) : (wide < 0 ? -FLT_MAX : FLT_MAX);
    }
    return scanned;
}

float parseNumber(std::string_view text) { return scanNumber(text).value; }

// Seven digits have at most seven decimals, below the ten shortDecimal takes.
float decimalValue(bool negative, std::uint64_t digits, std::size_t decimals) {
    return shortDecimal(negative, digits, decimals);
}

long toWholeNumber(float value) { return std::lrint(value); }
