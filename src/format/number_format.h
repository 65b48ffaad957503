#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace dji {

// A floating value stored into an integer: nearest, ties to even.
int32_t roundHalfEven(double value);
// FIX: truncation toward zero.
double fix(double value);

// A number as PRINT shows it: a blank in place of the sign (or "-"), the digits, one
// trailing blank: " 123 ", "-5 ".
std::string plainNumber(int64_t value);

// A PRINT USING field such as "#.##", "##.##" or "#.###": right-aligned in the pattern's
// width with the decimals rounded; a value too wide for the field is printed whole,
// preceded by "%".
std::string patternField(double value, std::string_view pattern);

// The value of the number a text starts with (after leading blanks), 0 when it has none:
// "1995/06/15" is 1995, "abc" is 0, " .03" is 0.03.
double leadingNumber(std::string_view text);

}  // namespace dji
