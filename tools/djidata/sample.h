#pragma once
#include <cstdint>
#include <string>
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

// Whether the seven files of the set in `dir` are the sample's, byte for byte, as `djidata
// sample` writes them (and a first run of djichart copies them): a set that can be made again
// at any time, so writing over it loses nothing. A file changed, left out or unreadable makes
// it a set of the user's.
bool holdsSample(const std::string& dir);

// base × e^(exponent / 2^30), rounded, in integer arithmetic only (relative error below
// 1e-8), so no floating-point library can change a price.
uint32_t scaledExp(uint32_t base, int64_t exponentQ30);

}  // namespace dji
