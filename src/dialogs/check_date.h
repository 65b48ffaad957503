#pragma once
#include <cstdint>

#include "shell/program.h"

namespace dji {

// The calendar test of a typed date YYYYMMDD: an impossible month and day set `dateBad` to
// 1; a possible one leaves it as it is. The year is not tested, and every year divisible by
// 4 has a 29 February.
void checkDate(int32_t date, int32_t& dateBad);

// A date before firstDate or after lastDate of the daily file, compared as numbers.
bool outsideDailyFile(double date, const StartupValues& startup);

}  // namespace dji
