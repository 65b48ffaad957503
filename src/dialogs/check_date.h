#pragma once
#include <cstdint>
#include <string>

namespace dji {

// The calendar test of a typed date YYYYMMDD: an impossible month and day set `dateBad`; a
// possible one leaves it as it is. The year is not tested, and every year divisible by 4
// has a 29 February.
void checkDate(int32_t date, bool& dateBad);

// The first and last dates of the daily file, YYYYMMDD, as start-up read them.
struct DailyFileDates {
    std::string first;
    std::string last;
};

// A date before the first or after the last date of the daily file, compared as numbers.
bool outsideDailyFile(double date, const DailyFileDates& dailyFile);

}  // namespace dji
