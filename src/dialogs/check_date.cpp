#include "dialogs/check_date.h"

#include "format/number_format.h"

namespace dji {

void checkDate(int32_t date, bool& dateBad) {
    const auto yearPart = static_cast<int32_t>(fix(date / 10000.0)) * 10000;
    const int32_t m = date - yearPart;
    // Each gap runs from the last possible day of a month to the first of the next.
    const bool impossible = m < 101 || (m > 131 && m < 201) || (m > 229 && m < 301) ||
                            (m == 229 && yearPart % 40000 != 0) || (m > 331 && m < 401) ||
                            (m > 430 && m < 501) || (m > 531 && m < 601) || (m > 630 && m < 701) ||
                            (m > 731 && m < 801) || (m > 831 && m < 901) || (m > 930 && m < 1001) ||
                            (m > 1031 && m < 1101) || (m > 1130 && m < 1201) || m > 1231;
    if (impossible) dateBad = true;
}

bool outsideDailyFile(double date, const DailyFileDates& dailyFile) {
    return date < leadingNumber(dailyFile.first) || date > leadingNumber(dailyFile.last);
}

}  // namespace dji
