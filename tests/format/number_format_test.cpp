/*
 * Pins down the number conversions by exact results: rounding to int32_t, truncation, printing
 * integers with a sign place, filling fixed-width # patterns and reading the number a text starts
 * with. The tests call the functions directly, mostly over tables of rows, and share no state,
 * though the last one changes the process-wide C locale and puts it back. Rounding is not the same
 * everywhere: roundHalfEven takes 2.5 to 2, while patternField with "###" shows it as 3.
 */
#include "format/number_format.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

namespace dji {
namespace {

constexpr int32_t kInt32Max = std::numeric_limits<int32_t>::max();
constexpr int32_t kInt32Min = std::numeric_limits<int32_t>::min();

TEST(RoundHalfEven, TiesGoToTheEvenNeighbour) {
    struct Row {
        double value;
        int32_t expected;
    };
    // 19950615.5 goes up and 19950616.5 goes down, both to the even 19950616, so a rule that only
    // ever rounds halves one way fails on one of them. The rows a hair off 2.5 are no ties and go
    // to the nearer integer.
    const Row rows[] = {
        {0.5, 0},
        {1.5, 2},
        {2.5, 2},
        {-0.5, 0},
        {-1.5, -2},
        {-2.5, -2},
        {2.4999999, 2},
        {2.5000001, 3},
        {-2.5000001, -3},
        {19950615.5, 19950616},
        {19950616.5, 19950616},
        {19950615.0, 19950615},
        {0.0, 0},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(roundHalfEven(row.value), row.expected) << "value " << row.value;
    }
}

TEST(RoundHalfEven, MatchesNearestEvenOverQuarterSteps) {
    // Quarters are exact in binary, so each k that leaves .5 is a true tie; the loop covers -10000
    // to 10000 in steps of 0.25.
    for (int k = -40000; k <= 40000; ++k) {
        const double value = k / 4.0;
        // nearbyint follows the current floating-point rounding mode, so this comparison relies on
        // the default, to nearest even. ASSERT stops at the first mismatch instead of reporting up
        // to 80001 of them.
        ASSERT_EQ(roundHalfEven(value), static_cast<int32_t>(std::nearbyint(value)))
            << "value " << value;
    }
}

TEST(RoundHalfEven, ValuesOutsideTheRangeClampToItsEnds) {
    struct Row {
        double value;
        int32_t expected;
    };
    const double inf = std::numeric_limits<double>::infinity();
    // 2147483647.5 is a tie whose even neighbour, 2147483648, does not fit and so clamps; the even
    // neighbour of -2147483648.5 is kInt32Min itself. NaN has no nearest end and gives 0.
    const Row rows[] = {
        {2147483647.4, kInt32Max},  {2147483647.5, kInt32Max}, {3e9, kInt32Max},  {inf, kInt32Max},
        {-2147483648.5, kInt32Min}, {-3e9, kInt32Min},         {-inf, kInt32Min}, {std::nan(""), 0},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(roundHalfEven(row.value), row.expected) << "value " << row.value;
    }
}

TEST(Fix, TruncatesTowardZero) {
    EXPECT_EQ(fix(2.7), 2.0);
    EXPECT_EQ(fix(-2.7), -2.0);
    // EXPECT_EQ compares with ==, for which -0.0 equals 0.0, so the sign of this zero is not
    // checked.
    EXPECT_EQ(fix(-0.2), 0.0);
    EXPECT_EQ(fix(19851103 / 10000.0), 1985.0);
}

TEST(PlainNumber, SignPlaceAndTrailingBlank) {
    EXPECT_EQ(plainNumber(123), " 123 ");
    EXPECT_EQ(plainNumber(-5), "-5 ");
    EXPECT_EQ(plainNumber(0), " 0 ");
    EXPECT_EQ(plainNumber(std::numeric_limits<int64_t>::max()), " 9223372036854775807 ");
    // The smallest int64_t has no positive counterpart: negating it to print its digits would
    // overflow.
    EXPECT_EQ(plainNumber(std::numeric_limits<int64_t>::min()), "-9223372036854775808 ");
}

struct PatternRow {
    const char* pattern;
    double value;
    const char* expected;
};

TEST(PatternField, DoublePrecision) {
    const double inf = std::numeric_limits<double>::infinity();
    // A result that fits is exactly as long as its pattern. In "##.##", five characters, 99.994
    // becomes 99.99 and fits, but 99.995 becomes 100.00 and gets the "%": width is judged after
    // rounding. In "#.##" the minus of -0.5 uses up the only place, so the leading zero goes,
    // while -0.001 rounds to zero and loses its sign.
    const PatternRow rows[] = {
        // Widths, leading blanks and the zero before the point.
        {"##.##", 5.0, " 5.00"},
        {"##.##", 3.0, " 3.00"},
        {"##.##", 12.5, "12.50"},
        {"##.##", 0.0, " 0.00"},
        {"#.##", 0.0, "0.00"},
        {"#.##", 0.34, "0.34"},
        {"#.###", 0.4321, "0.432"},
        {".##", 0.5, ".50"},
        {"###", 5.0, "  5"},
        {"###", 0.4, "  0"},
        {"##.", 5.0, " 5."},
        // Rounding works on the decimal the value shows, half away from zero.
        {"#.###", 0.4325, "0.433"},
        {"#.##", 2.675, "2.68"},
        {"#.##", 1.005, "1.01"},
        {"##.##", 12.345, "12.35"},
        {"#.##", 0.125, "0.13"},
        {"#.##", 0.135, "0.14"},
        {"###", 2.5, "  3"},
        {"##.##", 0.005, " 0.01"},
        {"##.##", 0.0049, " 0.00"},
        {"##.##", 1e-300, " 0.00"},
        {"##.##", -1.005, "-1.01"},
        // The minus sign takes a place before the point.
        {"##.##", -5.0, "-5.00"},
        {"##.##", -0.5, "-0.50"},
        {"#.##", -0.5, "-.50"},
        {"#.##", -0.001, "0.00"},
        {"#.##", -0.0, "0.00"},
        // Too wide: the whole value with the field's decimals after "%".
        {"##.##", 123.45, "%123.45"},
        {"##.##", 99.994, "99.99"},
        {"##.##", 99.995, "%100.00"},
        {"#.##", 9.995, "%10.00"},
        {"#.##", -5.0, "%-5.00"},
        {".##", 1.5, "%1.50"},
        {".##", -0.25, "%-0.25"},
        {"#.##", 1e20, "%100000000000000000000.00"},
        {"#.##", inf, "%inf"},
        {"#.##", -inf, "%-inf"},
    };
    for (const PatternRow& row : rows) {
        EXPECT_EQ(patternField(row.value, row.pattern), row.expected)
            << "pattern " << row.pattern << " value " << row.value;
    }
}

TEST(PatternField, SinglePrecisionRoundsItsOwnShortestDecimal) {
    struct Row {
        const char* pattern;
        // Stays a float up to the call; a double field would widen it first and change how it
        // rounds.
        float value;
        const char* expected;
    };
    // 0.4125f lies below 0.4125 but shows as 0.4125; the float below 0.4325f shows as
    // 0.43249997.
    const float belowTie = std::nextafter(0.4325f, 0.0f);
    const Row rows[] = {
        {"#.###", 0.4125f, "0.413"}, {"#.###", 0.4325f, "0.433"}, {"#.###", belowTie, "0.432"},
        {"#.###", 0.4321f, "0.432"}, {"#.##", 0.34f, "0.34"},     {"##.##", 3.0f, " 3.00"},
        {"#.##", 2.675f, "2.68"},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(patternField(row.value, row.pattern), row.expected)
            << "pattern " << row.pattern << " value " << row.value;
    }
    // The same number taken as a double shows as 0.41249999403953552, below the tie.
    EXPECT_EQ(patternField(static_cast<double>(0.4125f), "#.###"), "0.412");
}

TEST(LeadingNumber, ReadsTheNumberTheTextStartsWith) {
    struct Row {
        const char* text;
        double expected;
    };
    const double largest = std::numeric_limits<double>::max();
    // The exponent letter may be E or D in either case, and an exponent without digits is ignored.
    // Range is judged on the whole number, not on the exponent alone: 0.000001e310 is a finite
    // 1e304, but 0.001e312 is 1e309 and becomes the largest double. Results too small give 0, and
    // a zero mantissa stays 0 even with an exponent too long for a 64-bit integer.
    const Row rows[] = {
        {"19950615", 19950615},
        {"1995/06/15", 1995},
        {"", 0},
        {"abc", 0},
        {" .03", 0.03},
        {"2.5", 2.5},
        {"-3", -3},
        {"+4", 4},
        {"  12  ", 12},
        {"\t7", 7},
        {"1 2", 1},
        {"12.", 12},
        {"-.5", -0.5},
        {".", 0},
        {"-", 0},
        {"- 5", 0},
        {"0x10", 0},
        {"1E3", 1000},
        {"1e3", 1000},
        {"1D3", 1000},
        {"1d-2", 0.01},
        {"2.5E+1", 25},
        {"1E", 1},
        {"1E+", 1},
        {"1Ex", 1},
        {".E5", 0},
        {"00000000000000000000000001", 1},
        {"19951229", 19951229},
        {"3.0", 3.0},
        {"1e400", largest},
        {"-1e400", -largest},
        {"1e99999999999999999999", largest},
        {"0.000001e310", 1e304},
        {"0.001e-400", 0},
        {"0.001e312", largest},
        {"1e-400", 0},
        {"100000e-400", 0},
        {"0e99999999999999999999", 0},
    };
    for (const Row& row : rows) {
        // The comparison is exact, so "1d-2" must give the same double as the literal 0.01, not
        // one a last bit away.
        EXPECT_EQ(leadingNumber(row.text), row.expected) << "text \"" << row.text << "\"";
    }
}

TEST(LeadingNumber, IgnoresTheLocaleDecimalSeparator) {
    // A null locale only asks for the current name. The string is copied because a later setlocale
    // call may overwrite the returned one.
    const std::string saved = std::setlocale(LC_NUMERIC, nullptr);
    if (std::setlocale(LC_NUMERIC, "de_DE.UTF-8") == nullptr) {
        // A failed setlocale leaves the locale as it was, so there is nothing to restore before
        // skipping.
        GTEST_SKIP() << "no locale with a decimal comma installed";
    }
    // Both texts are read before the locale goes back and checked afterwards. The comma ends the
    // number even where it is the locale's decimal separator, hence 2.
    const double value = leadingNumber("2.5");
    const double commaValue = leadingNumber("2,5");
    std::setlocale(LC_NUMERIC, saved.c_str());
    EXPECT_EQ(value, 2.5);
    EXPECT_EQ(commaValue, 2.0);
}

}  // namespace
}  // namespace dji
