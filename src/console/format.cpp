#include "console/format.h"

#include <charconv>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <system_error>

namespace {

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

std::string exponentNotation(const std::string& digits, int exponent) {
    std::string text(1, digits[0]);
    if (digits.size() > 1) text += "." + digits.substr(1);
    const int power = exponent - 1;
    std::string powerDigits = std::to_string(std::abs(power));
    if (powerDigits.size() < 2) powerDigits.insert(0, 1, '0');
    return text + "E" + (power < 0 ? "-" : "+") + powerDigits;
}

std::string fixedNotation(const std::string& digits, int exponent) {
    const int count = static_cast<int>(digits.size());
    if (exponent <= 0) return "." + std::string(static_cast<std::size_t>(-exponent), '0') + digits;
    if (exponent >= count) return digits + std::string(static_cast<std::size_t>(exponent - count), '0');
    return digits.substr(0, static_cast<std::size_t>(exponent)) + "." +
           digits.substr(static_cast<std::size_t>(exponent));
}

// The digits of a non-zero finite magnitude rounded to 7 significant ones,
// trailing zeros removed, with the power e of 0.d1d2... * 10^e.
ExactDigits significantDigits(float magnitude) {
    ExactDigits exact = exactDigits(static_cast<double>(magnitude));
    std::string digits = exact.digits.substr(0, 7);
    if (exact.digits.size() > 7 && exact.digits[7] >= '5' && incrementDigits(digits)) {
        digits.insert(0, 1, '1');
        digits.pop_back();
        ++exact.exponent;
    }
    digits.erase(digits.find_last_not_of('0') + 1);
    return {digits, exact.exponent};
}

// Infinity and NaN come only from damaged files or absurd input; they are
// printed as words rather than as what the digit rules would make of them.
std::string notANumber(float value, std::string_view positiveSign) {
    if (std::isnan(value)) return std::string(positiveSign) + "NAN";
    return std::string(value < 0 ? "-" : positiveSign) + "INF";
}

}  // namespace

std::string formatNumber(float value) {
    if (value == 0) return " 0";
    if (!std::isfinite(value)) return notANumber(value, " ");
    const std::string sign = value < 0 ? "-" : " ";
    const float magnitude = std::fabs(value);
    // A whole number below 10^7 has at most 7 digits: nothing is rounded,
    // and fixed notation writes exactly its decimal digits.
    if (magnitude < 1e7f && magnitude == std::floor(magnitude))
        return sign + std::to_string(static_cast<long>(magnitude));
    const ExactDigits rounded = significantDigits(magnitude);
    const int count = static_cast<int>(rounded.digits.size());
    const bool fixed = rounded.exponent <= 7 && std::abs(rounded.exponent - count) <= 7;
    return sign + (fixed ? fixedNotation(rounded.digits, rounded.exponent)
                         : exponentNotation(rounded.digits, rounded.exponent));
}

namespace {

// The digits of magnitude * 10^decimals rounded half away from zero, taken
// from the exact stored value.
std::string roundedDigits(float magnitude, std::size_t decimals) {
    // For up to two decimals the product with 1, 10 or 100 (at most 7 bits)
    // needs at most 24 + 7 significant bits, so it is exact in a double. Below
    // 10^13 the product stays under 2^52, where adding 0.5 is exact as well
    // (or, for a product below 2^-22, cannot reach 1), so the floor of the sum
    // is the half-up rounding of the exact value.
    if (decimals <= 2 && magnitude < 1e13f) {
        const double scaled = static_cast<double>(magnitude) * (decimals == 0 ? 1 : decimals == 1 ? 10 : 100);
        return std::to_string(static_cast<std::uint64_t>(std::floor(scaled + 0.5)));
    }
    // Otherwise from the exact fixed-point expansion.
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

}  // namespace

std::string formatMasked(float value, std::string_view mask) {
    if (!std::isfinite(value)) return "%" + notANumber(value, "");
    const auto point = mask.find('.');
    const bool hasPoint = point != std::string_view::npos;
    const std::size_t before = hasPoint ? point : mask.size();
    const std::size_t decimals = hasPoint ? mask.size() - point - 1 : 0;
    const bool negative = value < 0;

    std::string digits = roundedDigits(std::fabs(value), decimals);
    if (digits.size() < decimals) digits.insert(0, decimals - digits.size(), '0');
    std::string_view integerPart(digits.data(), digits.size() - decimals);
    integerPart.remove_prefix(std::min(integerPart.find_first_not_of('0'), integerPart.size()));
    const std::string_view decimalPart = std::string_view(digits).substr(digits.size() - decimals);
    const std::size_t needed = integerPart.size() + (negative ? 1 : 0);
    const bool overflow = needed > before;
    // Far too wide for the mask: the digits would push every later field
    // away, so the overflow mark comes with the exponent form instead.
    constexpr std::size_t widestOverflow = 4;
    if (needed > before + widestOverflow) {
        const ExactDigits rounded = significantDigits(std::fabs(value));
        return std::string(negative ? "%-" : "%") + exponentNotation(rounded.digits, rounded.exponent);
    }
    // Below 1 the digit before the point is a 0, in the last free position
    // or behind the overflow mark; a field filled by the sign alone has none.
    const bool zero = integerPart.empty() && needed != before;

    std::string field;
    if (overflow)
        field += '%';
    else
        field.append(before - needed - (zero ? 1 : 0), ' ');
    if (negative) field += '-';
    if (zero)
        field += '0';
    else
        field += integerPart;
    if (hasPoint) {
        field += '.';
        field += decimalPart;
    }
    return field;
}

ScannedNumber scanNumber(std::string_view text) {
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

long toWholeNumber(float value) { return std::lrint(value); }
