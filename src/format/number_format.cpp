#include "format/number_format.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <iterator>
#include <limits>
#include <string>
#include <system_error>

#include "format/float_chars.h"

namespace dji {

namespace {

// A number split at its point after rounding: `whole` has no leading zeros (empty for a
// whole part of zero), `fraction` exactly the wanted decimals.
struct RoundedDecimal {
    bool negative = false;
    std::string whole;
    std::string fraction;
};

// `value` (finite) taken as the shortest decimal that reads back as the same number in its
// own precision, rounded half away from zero to `decimals` places. Rounding that decimal
// rather than the binary value lets 0.4325 round up although its binary form lies below.
template <typename Float>
RoundedDecimal roundDecimal(Float value, int decimals) {
    // "d.ddde+XX": the digits and the power of ten of the first one.
    char text[64];
    const auto written = floating::to_chars(text, text + sizeof text, std::fabs(value),
                                            std::chars_format::scientific);
    const std::string_view shown(text, static_cast<size_t>(written.ptr - text));
    const size_t e = shown.find('e');
    std::string digits;
    std::copy_if(shown.begin(), shown.begin() + static_cast<std::ptrdiff_t>(e),
                 std::back_inserter(digits), [](char c) { return c != '.'; });
    int power = 0;
    const char* powerText = shown.data() + e + 1;
    if (*powerText == '+') ++powerText;
    std::from_chars(powerText, shown.data() + shown.size(), power);

    // Digits before the point; pad so there is one and so the rounding digit exists.
    int point = power + 1;
    if (point < 1) {
        digits.insert(0, static_cast<size_t>(1 - point), '0');
        point = 1;
    }
    const size_t kept = static_cast<size_t>(point + decimals);
    if (digits.size() <= kept) digits.append(kept + 1 - digits.size(), '0');
    const bool roundUp = digits[kept] >= '5';
    digits.resize(kept);
    if (roundUp) {
        size_t i = kept;
        while (i > 0 && digits[i - 1] == '9') digits[--i] = '0';
        if (i == 0) {
            digits.insert(0, 1, '1');
            ++point;
        } else {
            ++digits[i - 1];
        }
    }

    RoundedDecimal result;
    result.whole = digits.substr(0, static_cast<size_t>(point));
    result.whole.erase(0, result.whole.find_first_not_of('0'));  // all of it when all zeros
    result.fraction = digits.substr(static_cast<size_t>(point));
    result.negative = value < 0 && digits.find_first_not_of('0') != std::string::npos;
    return result;
}

template <typename Float>
std::string formatPattern(Float value, std::string_view pattern) {
    if (!std::isfinite(value)) {
        char text[16];
        const auto written = floating::to_chars(text, text + sizeof text, value);
        return "%" + std::string(text, written.ptr);
    }
    const size_t pointAt = pattern.find('.');
    const bool hasPoint = pointAt != std::string_view::npos;
    const size_t places = hasPoint ? pointAt : pattern.size();
    const int decimals = hasPoint ? static_cast<int>(pattern.size() - pointAt - 1) : 0;

    const RoundedDecimal number = roundDecimal(value, decimals);
    const std::string sign = number.negative ? "-" : "";
    const std::string point = hasPoint ? "." + number.fraction : "";
    const size_t used = sign.size() + number.whole.size();
    if (used > places) {
        return "%" + sign + (number.whole.empty() ? "0" : number.whole) + point;
    }
    const std::string whole = number.whole.empty() && used < places ? "0" : number.whole;
    const std::string field = sign + whole + point;
    return std::string(pattern.size() - field.size(), ' ') + field;
}

// Digits from `pos` on; `pos` is left after them.
std::string_view digitsAt(std::string_view text, size_t& pos) {
    const size_t start = pos;
    while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9') ++pos;
    return text.substr(start, pos - start);
}

}  // namespace

std::string patternField(double value, std::string_view pattern) {
    return formatPattern(value, pattern);
}

std::string patternField(float value, std::string_view pattern) {
    return formatPattern(value, pattern);
}

double leadingNumber(std::string_view text) {
    size_t pos = std::min(text.find_first_not_of(" \t"), text.size());
    bool negative = false;
    if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) {
        negative = text[pos] == '-';
        ++pos;
    }
    const size_t start = pos;
    const std::string_view whole = digitsAt(text, pos);
    std::string_view fraction;
    if (pos < text.size() && text[pos] == '.') fraction = digitsAt(text, ++pos);
    if (whole.empty() && fraction.empty()) return 0;

    // The digits and point as written are the form from_chars reads, which knows no locale;
    // only an exponent is written out again, as "e" whatever letter marked it.
    std::string_view number = text.substr(start, pos - start);
    std::string withExponent;
    std::string_view exponent;
    bool exponentNegative = false;
    if (pos < text.size() && std::string_view("EeDd").find(text[pos]) != std::string_view::npos) {
        size_t at = pos + 1;
        if (at < text.size() && (text[at] == '+' || text[at] == '-')) {
            exponentNegative = text[at] == '-';
            ++at;
        }
        exponent = digitsAt(text, at);
        if (!exponent.empty()) {
            withExponent = std::string(number) + (exponentNegative ? "e-" : "e");
            withExponent += exponent;
            number = withExponent;
        }
    }

    double value = 0;
    const auto parsed = floating::from_chars(number.data(), number.data() + number.size(), value);
    if (parsed.ec == std::errc::result_out_of_range) {
        // Out of range either way: the power of ten of the first significant digit tells
        // too large from too small.
        const size_t firstWhole = whole.find_first_not_of('0');
        int64_t magnitude = firstWhole != std::string_view::npos
                                ? static_cast<int64_t>(whole.size() - firstWhole)
                                : -static_cast<int64_t>(fraction.find_first_not_of('0'));
        int64_t power = 0;
        for (const char c : exponent) power = std::min<int64_t>(power * 10 + (c - '0'), 1 << 30);
        magnitude += exponentNegative ? -power : power;
        value = magnitude > 0 ? std::numeric_limits<double>::max() : 0.0;
    }
    return negative ? -value : value;
}

}  // namespace dji
