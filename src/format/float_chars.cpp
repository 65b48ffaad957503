#include "format/float_chars.h"

#include <strings.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <system_error>

namespace dji {

namespace fallback {

namespace {

// `value` as printf's "%.*e" or "%.*f" writes it.
std::string printed(double value, std::chars_format format, int precision) {
    const char* pattern = format == std::chars_format::fixed ? "%.*f" : "%.*e";
    const int size = std::snprintf(nullptr, 0, pattern, precision, value);
    std::string text(static_cast<size_t>(size) + 1, '\0');
    std::snprintf(text.data(), text.size(), pattern, precision, value);
    text.pop_back();
    return text;
}

std::to_chars_result copied(char* first, char* last, std::string_view text) {
    if (static_cast<size_t>(last - first) < text.size()) {
        return {last, std::errc::value_too_large};
    }
    std::memcpy(first, text.data(), text.size());
    return {first + text.size(), std::errc{}};
}

// The sign and "inf" or "nan", as to_chars writes a value that is not finite.
std::string nonFinite(double value) {
    return std::string(std::signbit(value) ? "-" : "") + (std::isnan(value) ? "nan" : "inf");
}

template <typename Float>
bool readsBack(const std::string& text, Float value) {
    if constexpr (sizeof(Float) == sizeof(float)) {
        return std::strtof(text.c_str(), nullptr) == value;
    } else {
        return std::strtod(text.c_str(), nullptr) == value;
    }
}

// The fewest digits after the point that read back as `value`; printf rounds correctly, so
// of the texts of that length it gives the nearest, as to_chars does.
template <typename Float>
std::string shortest(Float value, std::chars_format format) {
    if (!std::isfinite(value)) return nonFinite(value);
    for (int precision = 0;; ++precision) {
        std::string text = printed(value, format, precision);
        if (readsBack(text, value)) return text;
    }
}

// Without a format: the shorter of the fixed and the scientific text, fixed on a tie.
template <typename Float>
std::string shortestOfBoth(Float value) {
    std::string fixed = shortest(value, std::chars_format::fixed);
    std::string scientific = shortest(value, std::chars_format::scientific);
    return scientific.size() < fixed.size() ? scientific : fixed;
}

}  // namespace

std::to_chars_result to_chars(char* first, char* last, double value) {
    return copied(first, last, shortestOfBoth(value));
}
std::to_chars_result to_chars(char* first, char* last, float value) {
    return copied(first, last, shortestOfBoth(value));
}
std::to_chars_result to_chars(char* first, char* last, double value, std::chars_format format) {
    return copied(first, last, shortest(value, format));
}
std::to_chars_result to_chars(char* first, char* last, float value, std::chars_format format) {
    return copied(first, last, shortest(value, format));
}
std::to_chars_result to_chars(char* first, char* last, double value, std::chars_format format,
                              int precision) {
    return copied(first, last,
                  std::isfinite(value) ? printed(value, format, precision) : nonFinite(value));
}

std::from_chars_result from_chars(const char* first, const char* last, double& value) {
    const std::string_view text(first, static_cast<size_t>(last - first));
    size_t pos = text.starts_with('-') ? 1 : 0;
    for (const std::string_view word : {"infinity", "inf", "nan"}) {
        if (text.size() - pos >= word.size() &&
            strncasecmp(text.data() + pos, word.data(), word.size()) == 0) {
            value = std::strtod(std::string(text.substr(0, pos + word.size())).c_str(), nullptr);
            return {first + pos + word.size(), std::errc{}};
        }
    }
    const auto digitsFrom = [&text](size_t& at) {
        const size_t start = at;
        while (at < text.size() && text[at] >= '0' && text[at] <= '9') ++at;
        return at - start;
    };
    size_t digits = digitsFrom(pos);
    if (pos < text.size() && text[pos] == '.') digits += digitsFrom(++pos);
    if (digits == 0) return {first, std::errc::invalid_argument};
    if (pos < text.size() && (text[pos] == 'e' || text[pos] == 'E')) {
        size_t at = pos + 1;
        if (at < text.size() && (text[at] == '+' || text[at] == '-')) ++at;
        if (digitsFrom(at) > 0) pos = at;
    }
    errno = 0;
    const double read = std::strtod(std::string(text.substr(0, pos)).c_str(), nullptr);
    // strtod says ERANGE for a result that is subnormal too; from_chars only for one that is
    // too large or too small to be held at all, and then leaves `value` as it was.
    if (errno == ERANGE && (std::isinf(read) || read == 0)) {
        return {first + pos, std::errc::result_out_of_range};
    }
    value = read;
    return {first + pos, std::errc{}};
}

}  // namespace fallback

}  // namespace dji
