#pragma once
// std::to_chars and std::from_chars for floating values, with the same signatures and results.
// Where the standard library has them (__cpp_lib_to_chars) they are those; the browser's
// library (libc++ 13) declares them deleted, and there the fallback below serves, built on the
// C library's printf and strtod, which the browser build uses in the C locale only.
#include <charconv>

namespace dji {

// The shortest text that reads back as `value` (to_chars without a format).
std::to_chars_result toChars(char* first, char* last, double value);
std::to_chars_result toChars(char* first, char* last, float value);
// The shortest text in `format` (fixed or scientific) that reads back as `value`.
std::to_chars_result toChars(char* first, char* last, double value, std::chars_format format);
std::to_chars_result toChars(char* first, char* last, float value, std::chars_format format);
// `value` in `format` (fixed or scientific) with `precision` digits after the point.
std::to_chars_result toChars(char* first, char* last, double value, std::chars_format format,
                             int precision);
// A decimal number as from_chars reads it in chars_format::general: an optional minus, digits
// with an optional point, an optional exponent; "inf" and "nan".
std::from_chars_result fromChars(const char* first, const char* last, double& value);

// The fallback, under the standard's names, built everywhere so that the native tests compare
// it with the standard library's. Only the fixed and scientific formats.
namespace fallback {
std::to_chars_result to_chars(char* first, char* last, double value);
std::to_chars_result to_chars(char* first, char* last, float value);
std::to_chars_result to_chars(char* first, char* last, double value, std::chars_format format);
std::to_chars_result to_chars(char* first, char* last, float value, std::chars_format format);
std::to_chars_result to_chars(char* first, char* last, double value, std::chars_format format,
                              int precision);
std::from_chars_result from_chars(const char* first, const char* last, double& value);
}  // namespace fallback

}  // namespace dji
