#include "printer/print_fields.h"

#include <charconv>
#include <cmath>

#include "format/number_format.h"

namespace dji {

namespace {

constexpr size_t kLabelWidth = 7;
constexpr size_t kDateWidth = 8;

template <typename Float>
std::string fitPattern(Float value, std::string_view pattern) {
    const size_t width = pattern.size();
    const size_t pointAt = pattern.find('.');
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

std::string labelField(int32_t value) {
    // One place of the field stays blank, to part the label from the text before it.
    constexpr size_t kRoom = kLabelWidth - 1;
    std::string text = std::to_string(value);
    if (text.size() > kRoom && value > 0) text = std::to_string((int64_t{value} + 50) / 100) + ".";
    if (text.size() > kRoom) text = std::string(kRoom, '*');
    return std::string(kLabelWidth - text.size(), ' ') + text;
}

std::string dateField(int32_t date) {
    const std::string text = std::to_string(date);
    if (text.size() > kDateWidth) return std::string(kDateWidth, '*');
    return text + std::string(kDateWidth - text.size(), ' ');
}

std::string fittedPattern(double value, std::string_view pattern) {
    return fitPattern(value, pattern);
}

std::string fittedPattern(float value, std::string_view pattern) {
    return fitPattern(value, pattern);
}

std::string plainDecimal(double value) {
    char text[400];
    const auto written =
        std::to_chars(text, text + sizeof text, std::fabs(value), std::chars_format::fixed);
    std::string_view digits(text, static_cast<size_t>(written.ptr - text));
    if (digits.starts_with("0.")) digits.remove_prefix(1);
    return (value < 0 ? "-" : " ") + std::string(digits) + " ";
}

}  // namespace dji
