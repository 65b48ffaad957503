#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace dji {

// Fields of the printed sheet. Each keeps its width whatever its value, so that a value too
// large for its field never moves the columns after it. The fields of a chart line are
// appended to the line being built, which every line of a sheet reuses.

// A price label of 7 characters, in hundredths of a point right-aligned after at least one
// blank: " 123456". From 1,000,000 hundredths (10,000 points) on, the label is the price in
// whole points, rounded half up, followed by a point, which a label in hundredths never has:
// 1234567 is " 12346.". A label that does not fit even so is " ******".
inline constexpr size_t kLabelFieldWidth = 7;
void appendLabelField(std::string& line, int32_t value);

// The date text of a chart line, 8 characters: the digits of the date, padded with blanks on
// the right; "********" when the date has more than 8 characters.
inline constexpr size_t kDateFieldWidth = 8;
void appendDateField(std::string& line, int32_t date);

// A pattern field such as "#.##" or "##.##" that keeps the pattern's width: a value too wide
// for the pattern loses decimals first ("##.##" shows 150 as "150.0"), and one too wide even
// without decimals fills the field with '*'.
std::string fittedPattern(double value, std::string_view pattern);
std::string fittedPattern(float value, std::string_view pattern);

// A decimal as PRINT shows it: a blank in place of the sign (or "-"), the shortest decimal
// form (no trailing zeros, no point for a whole value, no zero before the point of a value
// below 1), one trailing blank: " 619.1 ", " 1000 ", " .5 ".
std::string plainDecimal(double value);

}  // namespace dji
