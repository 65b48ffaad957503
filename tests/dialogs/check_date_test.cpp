/*
 * Tests the check for impossible dates, held as numbers in the form year, month, day, and the test
 * whether a date lies outside the daily file. checkDate only raises the caller's flag and leaves
 * clearing it to the caller, so one flag can gather the result of several checks.
 */
#include "dialogs/check_date.h"

#include <gtest/gtest.h>

namespace dji {
namespace {

// The flag starts out false, so a true result can only come from checkDate.
bool impossible(int32_t date) {
    bool dateBad = false;
    checkDate(date, dateBad);
    return dateBad;
}

TEST(CheckDate, TellsImpossibleDates) {
    struct Row {
        int32_t date;
        bool impossible;
    };
    const Row rows[] = {
        {19960229, false}, {19950229, true},   {19000229, false}, {19950230, true},
        {19950431, true},  {19951232, true},   {19950100, true},  {19950001, true},
        {19951231, false}, {0, true},          {19950101, false}, {19950131, false},
        {19950132, true},  {19950631, true},   {19950630, false}, {19951301, true},
        {-19950101, true}, {2147483647, true},
    };
    for (const Row& row : rows) EXPECT_EQ(impossible(row.date), row.impossible) << row.date;
}

TEST(CheckDate, NeverClearsTheFlag) {
    bool dateBad = true;
    checkDate(19951231, dateBad);
    EXPECT_TRUE(dateBad);
}

// Every month-and-day number of a year, against a plain calendar in which every year
// divisible by 4 is a leap year.
TEST(CheckDate, AgreesWithTheCalendarOverEveryDayOfAYear) {
    // 1900 is the year where this calendar parts from the Gregorian one, which gives its February
    // 28 days.
    for (const int32_t year : {1995, 1996, 1900, 2000, 2026}) {
        const bool leap = year % 4 == 0;
        for (int32_t monthDay = 0; monthDay <= 9999; ++monthDay) {
            const int32_t month = monthDay / 100;
            const int32_t day = monthDay % 100;
            const int32_t monthLengths[] = {31, leap ? 29 : 28, 31, 30, 31, 30, 31, 31, 30, 31, 30,
                                            31};
            // The month is tested before it is used as an index, so months such as 0 or 13 do not
            // read outside the table.
            const bool possible =
                month >= 1 && month <= 12 && day >= 1 && day <= monthLengths[month - 1];
            const int32_t date = year * 10000 + monthDay;
            ASSERT_EQ(impossible(date), !possible) << date;
        }
    }
}

TEST(OutsideDailyFile, ComparesWithTheFileDatesAsNumbers) {
    const DailyFileDates dailyFile{"19900102", "19951231"};
    struct Row {
        double date;
        bool outside;
    };
    // Both end dates belong to the file. Fractions are compared as they are: 19951231.5 is past
    // the end, though cutting it to a whole number would put it inside.
    const Row rows[] = {
        {19900101, true}, {19900102, false},  {19951231, false},  {19960101, true},
        {0, true},        {19900101.5, true}, {19951231.5, true}, {19950615, false},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(outsideDailyFile(row.date, dailyFile), row.outside) << row.date;
    }
}

}  // namespace
}  // namespace dji
