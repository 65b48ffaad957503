#pragma once
#include <array>
#include <cstdint>
#include <optional>

namespace dji {

// A day of the proleptic Gregorian calendar.
struct CivilDate {
    int year = 1;
    int month = 1;
    int day = 1;

    friend bool operator==(const CivilDate&, const CivilDate&) = default;
};

bool isLeapYear(int year);
int daysInMonth(int year, int month);

// The date of an eight-character "YYYYMMDD" field; nothing unless it is eight ASCII digits
// naming a real day (year 0000 does not exist).
std::optional<CivilDate> parseDateText(const std::array<char, 8>& text);
std::array<char, 8> dateText(const CivilDate& date);  // a real day, of a year from 1 to 9999
int32_t dateNumber(const CivilDate& date);            // YYYYMMDD

// The year of today's date by the system clock (UTC).
int thisYear();

// Days since 1970-01-01 (negative before), so that dates can be stepped and weeks counted.
int64_t dayNumber(const CivilDate& date);
CivilDate civilDate(int64_t dayNumber);

// 1 = Monday ... 7 = Sunday.
int isoWeekday(int64_t dayNumber);
// The same number for all days of one calendar week, Monday to Sunday.
int64_t weekNumber(int64_t dayNumber);

}  // namespace dji
