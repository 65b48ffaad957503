/*
 * Holds the fallback's number writing and reading against std::to_chars and std::from_chars, whose
 * results serve as the expected ones. One list of values per type feeds a helper that calls both
 * writers with the same arguments; the reading test compares value, error and stopping place in
 * the same way. The buffer that is too short is checked against fixed results.
 */
#include "format/float_chars.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace dji {
namespace {

// The texts the fallback writes are compared with the standard library's, on the values
// whose texts are hard (ties, powers of two past 2^53, subnormals, the ends of the range) and
// on random bit patterns of every exponent.
template <typename Float>
std::vector<Float> hardValues() {
    using Limits = std::numeric_limits<Float>;
    // The double literals are rounded to Float, so the float list holds the nearest floats. 1.5
    // and 2.5 are ties at precision 0: both are written as "2".
    std::vector<Float> values = {Float(0),
                                 Float(-0.0),
                                 Float(0.1),
                                 Float(0.4325),
                                 Float(1.5),
                                 Float(2.5),
                                 Float(1e22),
                                 Float(1e23),
                                 Float(123456789012345680000.0),
                                 Float(9007199254740993.0),
                                 Limits::max(),
                                 Limits::min(),
                                 Limits::denorm_min(),
                                 Limits::lowest(),
                                 Limits::infinity(),
                                 -Limits::infinity(),
                                 Limits::quiet_NaN(),
                                 -Limits::quiet_NaN(),
                                 Float(48123.17),
                                 Float(40.94)};
    using Bits = std::conditional_t<sizeof(Float) == 4, uint32_t, uint64_t>;
    // A fixed seed gives the same values on each run, so a failure can be repeated.
    std::mt19937_64 random(1896);
    for (int i = 0; i < 3000; ++i) {
        // For float the cast keeps the low 32 bits of each random number.
        const auto value = std::bit_cast<Float>(static_cast<Bits>(random()));
        // Infinities and NaNs are in the fixed list already.
        if (std::isfinite(value)) values.push_back(value);
    }
    return values;
}

// `format` may be empty (the shortest text), a chars_format, or a chars_format and a precision;
// the same pack picks the matching overload on both sides.
template <typename Float, typename... Format>
void expectSameText(Float value, Format... format) {
    // Room for the longest texts, fixed notation at the ends of the double range, which take a
    // little over 300 characters.
    char mine[1200];
    char theirs[1200];
    const auto written = fallback::to_chars(mine, mine + sizeof mine, value, format...);
    const auto expected = std::to_chars(theirs, theirs + sizeof theirs, value, format...);
    ASSERT_EQ(written.ec, expected.ec);
    // to_chars writes no terminating null, so each text ends at the returned pointer.
    EXPECT_EQ(std::string_view(mine, written.ptr), std::string_view(theirs, expected.ptr))
        << std::hexfloat << value;
}

TEST(FloatCharsFallback, WritesTheStandardLibrarysTexts) {
    for (const double value : hardValues<double>()) {
        expectSameText(value);
        expectSameText(value, std::chars_format::scientific);
        expectSameText(value, std::chars_format::fixed);
        expectSameText(value, std::chars_format::fixed, 0);
        expectSameText(value, std::chars_format::scientific, 3);
    }
    for (const float value : hardValues<float>()) {
        expectSameText(value);
        expectSameText(value, std::chars_format::scientific);
        expectSameText(value, std::chars_format::fixed);
    }
}

// "12345.5" needs seven characters and the buffer has four. The returned pointer must then be the
// buffer's end, as with the standard function.
TEST(FloatCharsFallback, ATextTooLongForTheBufferIsRefused) {
    char text[4];
    const auto written = fallback::to_chars(text, text + sizeof text, 12345.5);
    EXPECT_EQ(written.ec, std::errc::value_too_large);
    EXPECT_EQ(written.ptr, text + sizeof text);
}

TEST(FloatCharsFallback, ReadsAsTheStandardLibraryReads) {
    const std::string_view texts[] = {
        "0",         "-0",
        "12.5",      ".03",
        "5.",        "1e3",
        "1E-3",      "2.5e+10",
        "1e",        "1e+",
        "12abc",     "1e400",
        "-1e400",    "1e-400",
        "1e-310",    "inf",
        "-Infinity", "nan",
        "",          "-",
        ".",         "+1",
        " 1",        "1995.0615",
        "0.4325",    "1.7976931348623157e308",
        "4.9e-324",  "123456789012345678901234567890",
    };
    for (const std::string_view text : texts) {
        // A failed read leaves its target alone, so -7 must survive in both, for instance for "+1"
        // or an empty text.
        double mine = -7;
        double theirs = -7;
        const auto read = fallback::from_chars(text.data(), text.data() + text.size(), mine);
        const auto expected = std::from_chars(text.data(), text.data() + text.size(), theirs);
        EXPECT_EQ(read.ec, expected.ec) << text;
        // Reading may stop early: "12abc" gives 12 and offset 2, "1e" gives 1 and offset 1.
        EXPECT_EQ(read.ptr - text.data(), expected.ptr - text.data()) << text;
        // NaN is unequal to itself and needs its own check.
        if (std::isnan(theirs)) {
            EXPECT_TRUE(std::isnan(mine)) << text;
        } else {
            EXPECT_EQ(mine, theirs) << text;
        }
    }
}

}  // namespace
}  // namespace dji
