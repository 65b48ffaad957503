/*
 * Formats numbers for a printed sheet without keeping anything between calls. The label and date
 * fields write digits to a stack buffer, measure them, then append them padded, or asterisks, to
 * the caller's line. The pattern fields instead retry with fewer decimals until the text has the
 * pattern's width.
 */
#include "printer/print_fields.h"

#include <charconv>
#include <cmath>

#include "format/float_chars.h"
#include "format/number_format.h"

namespace dji {

namespace {

template <typename Float>
std::string fitPattern(Float value, std::string_view pattern) {
    const size_t width = pattern.size();
    const size_t pointAt = pattern.find('.');
    // Each pass trades one decimal for a whole digit at constant width: 150 is too wide for
    // "##.##", then fits "###.#" as "150.0". The pass without decimals returns either way, so the
    // unsigned count never wraps.
    for (size_t decimals = pointAt == std::string_view::npos ? 0 : width - pointAt - 1;;
         --decimals) {
        const std::string shorter = decimals == 0 ? std::string(width, '#')
                                                  : std::string(width - decimals - 1, '#') + "." +
                                                        std::string(decimals, '#');
        std::string field = patternField(value, shorter);
        if (field.size() == width) return field;
        if (decimals == 0) return std::string(width, '*');
    }
}

}  // namespace

void appendLabelField(std::string& line, int32_t value) {
    // One place of the field stays blank, to part the label from the text before it.
    constexpr size_t kRoom = kLabelFieldWidth - 1;
    char text[24];
    char* end = std::to_chars(text, text + sizeof text, value).ptr;
    if (static_cast<size_t>(end - text) > kRoom && value > 0) {
        // The sum is 64-bit because adding 50 could overflow int32_t. The largest value that fits
        // is 9999949, as "99999."; 9999950 rounds to 100000 and becomes asterisks.
        end = std::to_chars(text, text + sizeof text, (int64_t{value} + 50) / 100).ptr;
        *end++ = '.';
    }
    const auto size = static_cast<size_t>(end - text);
    if (size > kRoom) {
        line.append(kLabelFieldWidth - kRoom, ' ');
        line.append(kRoom, '*');
        return;
    }
    line.append(kLabelFieldWidth - size, ' ');
    line.append(text, size);
}

void appendDateField(std::string& line, int32_t date) {
    char text[12];
    const auto size = static_cast<size_t>(std::to_chars(text, text + sizeof text, date).ptr - text);
    if (size > kDateFieldWidth) {
        line.append(kDateFieldWidth, '*');
        return;
    }
    line.append(text, size);
    line.append(kDateFieldWidth - size, ' ');
}

std::string fittedPattern(double value, std::string_view pattern) {
    return fitPattern(value, pattern);
}

std::string fittedPattern(float value, std::string_view pattern) {
    return fitPattern(value, pattern);
}

std::string plainDecimal(double value) {
    char text[400];
    // The sign is added separately, so the leading zero goes for negative values too: -0.5 gives
    // "-.5 ".
    const auto written =
        floating::to_chars(text, text + sizeof text, std::fabs(value), std::chars_format::fixed);
    std::string_view digits(text, static_cast<size_t>(written.ptr - text));
    if (digits.starts_with("0.")) digits.remove_prefix(1);
    return (value < 0 ? "-" : " ") + std::string(digits) + " ";
}

}  // namespace dji
