#pragma once
#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>

namespace dji {

// A floating value stored into an integer: nearest, ties to even. Values beyond the 32-bit
// range give its nearest end, NaN gives 0. Inline, as FIX below: every price position and
// every record's date goes through them.
inline int32_t roundHalfEven(double value) {
    if (std::isnan(value)) return 0;
    constexpr double kLowest = std::numeric_limits<int32_t>::min();
    constexpr double kHighest = std::numeric_limits<int32_t>::max();
    double nearest = std::floor(value);
    const double rest = value - nearest;  // exact: both lie within one unit
    if (rest > 0.5 || (rest == 0.5 && std::fmod(nearest, 2.0) != 0)) nearest += 1;
    return static_cast<int32_t>(std::clamp(nearest, kLowest, kHighest));
}
// FIX: truncation toward zero.
inline double fix(double value) { return std::trunc(value); }

// A number as PRINT shows it: a blank in place of the sign (or "-"), the digits, one
// trailing blank: " 123 ", "-5 ". Held in place, for the progress readout, which prints one
// for every column of a run.
class PlainNumber {
public:
    explicit PlainNumber(int64_t value) {
        char* end = chars_.data();
        if (value >= 0) *end++ = ' ';
        end = std::to_chars(end, &chars_.back(), value).ptr;
        *end++ = ' ';
        size_ = static_cast<size_t>(end - chars_.data());
    }
    std::string_view text() const { return {chars_.data(), size_}; }

private:
    std::array<char, 21> chars_;  // a blank or a minus, 19 digits, a blank
    size_t size_;
};
inline std::string plainNumber(int64_t value) { return std::string(PlainNumber(value).text()); }

// A PRINT USING field such as "#.##", "##.##" or "#.###": as wide as the pattern, with as
// many decimals as it has places after its point. The value is taken as the shortest
// decimal that reads back as the same number in its own precision (double or single), rounded
// half away from zero to the decimals and right-aligned with leading blanks: 5 in "##.##" is
// " 5.00", 0.4325 in "#.###" is "0.433". A minus sign takes one place before the point, and
// a zero before the point is shown only when a place is left for it ("0.43", but ".43" for
// ".##" and "-.43" for "#.##"). A value that rounds to zero has no sign. A value too wide
// for the field is printed whole with the field's decimals, preceded by "%": "%123.45";
// so is a value that is not finite: "%inf", "%-inf", "%nan".
// Pass floating values: an integer argument would be ambiguous between the two.
std::string patternField(double value, std::string_view pattern);
std::string patternField(float value, std::string_view pattern);

// Texts of digits only, which the fields of price files and of most CSVs are, read without
// the general rule; inline, as every record and line asks them of a few characters.
inline bool allDigits(std::string_view text) {
    for (const char c : text) {
        if (c < '0' || c > '9') return false;
    }
    return true;
}
// The value of a run of at most nine digits.
inline int digitValue(std::string_view digits) {
    int value = 0;
    for (const char c : digits) value = value * 10 + (c - '0');
    return value;
}

// The value of the number a text starts with (after leading blanks and tabs), 0 when it has
// none: an optional sign, digits with an optional point, and an optional exponent of "E" or
// "D", a sign and digits. "1995/06/15" is 1995, "abc" is 0, " .03" is 0.03, "1D3" is 1000.
// A number too large for a double gives the largest double of its sign, one too small 0.
// The decimal point is always ".", whatever the C locale says.
double leadingNumber(std::string_view text);

}  // namespace dji
