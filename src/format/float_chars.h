#pragma once
// to_chars and from_chars for floating values: `floating::to_chars`, `floating::from_chars`,
// the standard library's where it has them (__cpp_lib_to_chars); the browser's library
// (libc++ 13) declares them deleted, and there the fallback below serves, built on the C
// library's printf and strtod, which the browser build uses in the C locale only.
#include <charconv>

namespace dji {

// The fallback, under the standard's names and with its results, built everywhere so that
// the native tests compare it with the standard library's. Only the fixed and scientific
// formats; from_chars reads chars_format::general: an optional minus, digits with an optional
// point, an optional exponent; "inf", "infinity" and "nan".
namespace fallback {
std::to_chars_result to_chars(char* first, char* last, double value);
std::to_chars_result to_chars(char* first, char* last, float value);
std::to_chars_result to_chars(char* first, char* last, double value, std::chars_format format);
std::to_chars_result to_chars(char* first, char* last, float value, std::chars_format format);
std::to_chars_result to_chars(char* first, char* last, double value, std::chars_format format,
                              int precision);
std::from_chars_result from_chars(const char* first, const char* last, double& value);
}  // namespace fallback

#if __cpp_lib_to_chars >= 201611L
namespace floating = std;
#else
namespace floating = fallback;
#endif

}  // namespace dji
