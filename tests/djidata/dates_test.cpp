/*
 * Checks which eight-digit texts parse to a date and how dates convert to day numbers, weekdays
 * and week numbers. The long walk takes its first day number and week from the tested functions,
 * then steps them forward by plain counting and compares at each day. Fixed dates then pin what
 * the walk takes as given.
 */
#include "dates.h"

#include <gtest/gtest.h>

#include <string>

namespace dji {
namespace {

// s must hold at least eight characters, since copy_n reads eight whatever its length.
std::array<char, 8> text(const std::string& s) {
    std::array<char, 8> t{};
    std::copy_n(s.begin(), 8, t.begin());
    return t;
}

TEST(Dates, ParsesOnlyEightDigitsNamingARealDay) {
    struct Row {
        const char* text;
        bool valid;
    };
    const Row rows[] = {
        {"19960229", true},  {"19000229", false}, {"20000229", true},  {"19950229", false},
        {"19960431", false}, {"19961231", true},  {"19961301", false}, {"19960001", false},
        {"19960100", false}, {"00000101", false}, {"00010101", true},  {"1996 101", false},
        {"1996010a", false}, {"-1960101", false},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(parseDateText(text(row.text)).has_value(), row.valid) << row.text;
    }
    EXPECT_EQ(parseDateText(text("18960526")), (CivilDate{1896, 5, 26}));
}

// Walking day by day with a plain calendar: every day number maps to the next date, and the
// weekday and the week move on as they should, across the leap rules of four centuries.
TEST(Dates, DayNumbersStepThroughTheCalendar) {
    CivilDate date{1799, 12, 30};  // a Monday
    int64_t day = dayNumber(date);
    int expectedWeekday = 1;
    int64_t week = weekNumber(day);
    // 146,400 steps, just over the 146,097 days of a full Gregorian cycle, and from before 1970,
    // so negative day numbers are covered too.
    for (int i = 0; i < 400 * 366; ++i) {
        ASSERT_EQ(civilDate(day), date) << i;
        ASSERT_EQ(dayNumber(date), day);
        ASSERT_EQ(isoWeekday(day), expectedWeekday) << dateNumber(date);
        ASSERT_EQ(dateText(date), text(std::to_string(dateNumber(date))));
        ++day;
        expectedWeekday = expectedWeekday % 7 + 1;
        if (++date.day > daysInMonth(date.year, date.month)) {
            date.day = 1;
            if (++date.month > 12) {
                date.month = 1;
                ++date.year;
            }
        }
        // The week moves on just when the step lands on a Monday, where 7 wrapped to 1.
        ASSERT_EQ(weekNumber(day), expectedWeekday == 1 ? week + 1 : week) << dateNumber(date);
        week = weekNumber(day);
    }
}

TEST(Dates, KnownWeekdays) {
    // Fixes the zero point, which the walk would not notice shifting.
    EXPECT_EQ(dayNumber({1970, 1, 1}), 0);
    EXPECT_EQ(isoWeekday(dayNumber({1970, 1, 1})), 4);
    EXPECT_EQ(isoWeekday(dayNumber({1896, 5, 26})), 2);
    EXPECT_EQ(isoWeekday(dayNumber({1952, 5, 31})), 6);
    EXPECT_EQ(isoWeekday(dayNumber({2026, 12, 18})), 5);
}

}  // namespace
}  // namespace dji
