/*
 * Converts calendar days between eight-digit text, a YYYYMMDD number and a count of days from
 * 1970-01-01, and reads weekdays and weeks off that count. parseDateText alone checks its input;
 * the other conversions rely on a real date such as it returns. dayNumber and civilDate undo each
 * other, so a date is stepped by turning it into a count, adding days and turning it back.
 */
#include "dates.h"

#include <chrono>

#include "format/number_format.h"

namespace dji {

bool isLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int daysInMonth(int year, int month) {
    static constexpr std::array<int, 12> kDays{31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // The month indexes the table unchecked, so the caller must pass 1 to 12.
    return month == 2 && isLeapYear(year) ? 29 : kDays[month - 1];
}

std::optional<CivilDate> parseDateText(const std::array<char, 8>& text) {
    // Each part's value from its own digits, not from a division of all eight.
    const std::string_view digits(text.data(), text.size());
    if (!allDigits(digits)) {
        return std::nullopt;
    }
    const CivilDate date{digitValue(digits.substr(0, 4)), digitValue(digits.substr(4, 2)),
                         digitValue(digits.substr(6, 2))};
    // The month is tested before daysInMonth uses it as an index. 19000229 fails on the last test,
    // as 1900 is no leap year, while 20000229 passes.
    if (date.year < 1 || date.month < 1 || date.month > 12 || date.day < 1 ||
        date.day > daysInMonth(date.year, date.month)) {
        return std::nullopt;
    }
    return date;
}

std::array<char, 8> dateText(const CivilDate& date) {
    std::array<char, 8> text{};
    // Each part's digits from its end: divisions of small unsigned numbers, not of the date's
    // eight digits at once.
    const auto put = [&](size_t end, int part, size_t digits) {
        auto value = static_cast<unsigned>(part);
        for (size_t i = 1; i <= digits; ++i) {
            // The loop runs for the full width, so month 7 becomes "07"; digits beyond the width
            // would be dropped.
            text[end - i] = static_cast<char>('0' + value % 10);
            value /= 10;
        }
    };
    put(4, date.year, 4);
    put(6, date.month, 2);
    put(8, date.day, 2);
    return text;
}

int32_t dateNumber(const CivilDate& date) {
    return date.year * 10000 + date.month * 100 + date.day;
}

// Howard Hinnant's days_from_civil and civil_from_days: exact over the whole calendar.
int64_t dayNumber(const CivilDate& date) {
    // Years are counted from March, which puts February 29 at the end: January 1970 belongs to
    // year 1969.
    const int64_t y = date.year - (date.month <= 2 ? 1 : 0);
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const int64_t yearOfEra = y - era * 400;
    const int64_t dayOfYear =
        (153 * (date.month + (date.month > 2 ? -3 : 9)) + 2) / 5 + date.day - 1;
    const int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return era * 146097 + dayOfEra - 719468;
}

CivilDate civilDate(int64_t dayNumber) {
    const int64_t z = dayNumber + 719468;
    // Division truncates toward zero, so a negative count is lowered first to land in the earlier
    // 400-year era.
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const int64_t dayOfEra = z - era * 146097;
    const int64_t yearOfEra =
        (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const int64_t shiftedMonth = (5 * dayOfYear + 2) / 153;
    const int day = static_cast<int>(dayOfYear - (153 * shiftedMonth + 2) / 5 + 1);
    const int month = static_cast<int>(shiftedMonth < 10 ? shiftedMonth + 3 : shiftedMonth - 9);
    const int year = static_cast<int>(yearOfEra + era * 400 + (month <= 2 ? 1 : 0));
    return CivilDate{year, month, day};
}

int thisYear() {
    const auto today = std::chrono::floor<std::chrono::days>(std::chrono::system_clock::now());
    return civilDate(today.time_since_epoch().count()).year;
}

// 1970-01-01 was a Thursday (weekday 4); the floor division keeps days before 1970 right.
int isoWeekday(int64_t dayNumber) {
    const int64_t fromMonday = dayNumber + 3;
    // Sunday 1969-12-28 is day -4: fromMonday is -1, the remainder 6 and the weekday 7.
    const int64_t remainder = ((fromMonday % 7) + 7) % 7;
    return static_cast<int>(remainder) + 1;
}

int64_t weekNumber(int64_t dayNumber) {
    const int64_t fromMonday = dayNumber + 3;
    // Taking 6 off makes the division round down: day -4, a Sunday, falls in week -1, and day -3,
    // the Monday after it, in week 0.
    return fromMonday >= 0 ? fromMonday / 7 : (fromMonday - 6) / 7;
}

}  // namespace dji
