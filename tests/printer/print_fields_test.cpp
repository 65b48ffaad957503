/*
 * Checks the number formats used in printed lines: fixed-width price labels and dates, which are
 * appended to a line, and fitted patterns and plain decimals, which are returned as text. The
 * fixed-width cases centre on the values where a number stops fitting, since a wider field would
 * shift the rest of its line.
 */
#include "printer/print_fields.h"

#include <gtest/gtest.h>

#include <string>

namespace dji {
namespace {

// A field appended to a line that holds text already, which it keeps.
template <typename Value>
std::string appended(void (*append)(std::string&, Value), Value value) {
    std::string line = "text";
    append(line, value);
    return line;
}

TEST(PrintFields, LabelFieldKeepsSevenCharacters) {
    // Values are hundredths of a point, and the first of the seven characters stays blank to part
    // neighbouring labels. 9999949 rounds to 99999 and fits with its point; 9999950 would round to
    // 100000, whose point needs a seventh character.
    const std::pair<int32_t, std::string> rows[] = {
        {0, "      0"},
        {5, "      5"},
        {61913, "  61913"},
        {999999, " 999999"},
        {-5, "     -5"},
        {-99999, " -99999"},
        // From 10,000 points on: whole points, rounded half up, marked by their point.
        {1000000, " 10000."},
        {1234549, " 12345."},
        {1234550, " 12346."},
        {4812345, " 48123."},
        {9999949, " 99999."},
        // Nothing that fits is left.
        {9999950, " ******"},
        {16777215, " ******"},
        {-100000, " ******"},
    };
    for (const auto& [value, field] : rows) {
        EXPECT_EQ(appended(appendLabelField, value), "text" + field) << value;
    }
}

TEST(PrintFields, DateFieldKeepsEightCharacters) {
    // Short dates are filled up with blanks on the right, unlike labels, which are set to the
    // right.
    const std::pair<int32_t, std::string> rows[] = {
        {19950615, "19950615"},
        {19950000, "19950000"},
        {123, "123     "},
        {123456789, "********"},
    };
    for (const auto& [date, field] : rows) {
        EXPECT_EQ(appended(appendDateField, date), "text" + field) << date;
    }
}

TEST(PrintFields, FittedPatternKeepsThePatternWidth) {
    struct Row {
        double value;
        std::string pattern;
        std::string field;
    };
    // Decimals are given up one at a time until the number fits. In four characters 9.996 rounds
    // to 10.00, too wide, and becomes 10.0; 999.4 loses both decimals and its point, leaving 999
    // behind a blank.
    const Row rows[] = {
        {0.34, "#.##", "0.34"},  {1.25, "#.##", "1.25"},    {9.994, "#.##", "9.99"},
        {9.996, "#.##", "10.0"}, {25.7, "#.##", "25.7"},    {999.4, "#.##", " 999"},
        {10000, "#.##", "****"}, {3, "##.##", " 3.00"},     {12.345, "##.##", "12.35"},
        {150, "##.##", "150.0"}, {99999, "##.##", "99999"}, {100000, "##.##", "*****"},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(fittedPattern(row.value, row.pattern), row.field)
            << row.value << " in " << row.pattern;
    }
    // Single precision values are rounded from their own shortest form.
    EXPECT_EQ(fittedPattern((1.0125f - 1.0f) * 100.0f, "#.##"), "1.25");
}

TEST(PrintFields, PlainDecimal) {
    // The first character holds the sign, blank or minus, and a blank closes the text. Zero keeps
    // its digit although 0.5 loses the one before the point.
    const std::pair<double, std::string> rows[] = {
        {619.1, " 619.1 "},     {1000, " 1000 "}, {0, " 0 "},          {0.5, " .5 "},
        {25090.4, " 25090.4 "}, {-2.5, "-2.5 "},  {1e7, " 10000000 "},
    };
    for (const auto& [value, text] : rows) EXPECT_EQ(plainDecimal(value), text) << value;
}

}  // namespace
}  // namespace dji
