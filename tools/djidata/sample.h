#pragma once
#include <cstdint>
#include <vector>

#include "dates.h"
#include "store/price_record.h"

namespace dji {

// The synthetic sample index: an invented price history, not market data.
inline constexpr CivilDate kSampleFirstDay{1896, 5, 26};
inline constexpr CivilDate kSampleLastDay{2026, 12, 18};
// Saturdays are trading days up to this day, weekdays only after it.
inline constexpr CivilDate kSampleLastSaturdaySession{1952, 5, 31};
// Records before this day carry a close only (high and low 0).
inline constexpr CivilDate kSampleFirstHighLowDay{1915, 1, 1};
inline constexpr uint32_t kSampleFirstClose = 4000;      // 40.00 points
inline constexpr uint32_t kSampleLastClose = 4'800'000;  // 48,000.00 points

// Fixed-date holidays, the same every year and not moved off weekends: New Year's Day,
// Washington's Birthday (22 February), Independence Day and Christmas Day.
bool isSampleHoliday(const CivilDate& date);

// Every trading day of the sample calendar, in order.
std::vector<CivilDate> sampleCalendar();

// The daily records of the sample, weekday flags set.
std::vector<PriceRecord> sampleDaily();

// base × e^(exponent / 2^30), rounded, in integer arithmetic only (relative error below
// 1e-8), so no floating-point library can change a price.
uint32_t scaledExp(uint32_t base, int64_t exponentQ30);

}  // namespace dji
