#include "sample.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <stdexcept>

#include "derive.h"
#include "price_set.h"
#include "splitmix.h"

namespace dji {

namespace {

constexpr uint64_t kSeed = 0x1896052620261218u;
constexpr uint64_t kRangeSeed = 0x2026121818960526u;
constexpr int kFraction = 30;
constexpr int64_t kOne = int64_t{1} << kFraction;
constexpr int64_t kLn2 = 744'261'118;     // ln 2, 30 fraction bits
constexpr int64_t kRise = 7'612'912'034;  // ln(kSampleLastClose / kSampleFirstClose)
constexpr uint32_t kCrashOdds = 2'800;    // a crash starts on one day in this many

int64_t basisPoints(int64_t points) { return points * kOne / 10'000; }

// One draw of a move with the given deviation, in basis points.
int64_t move(SplitMix64& random, int64_t deviationBp) {
    return random.normalQ30() * deviationBp / 10'000;
}

struct SampleDay {
    int64_t logReturn = 0;     // the close's change from the day before, 30 fraction bits
    int64_t volatilityBp = 0;  // the day's standard deviation of moves
};

// The market's mood: long bull runs, shorter bear markets, and now and then a crash of a
// few days after which the market stays nervous for a while. Volatility follows the size of
// recent moves, so calm and wild stretches cluster as they do in real markets.
std::vector<SampleDay> drawDays(SplitMix64& random, size_t count) {
    std::vector<SampleDay> days;
    days.reserve(count);
    bool bull = true;
    int64_t daysLeft = 900;
    int64_t crashDaysLeft = 0;
    int64_t volatilityBp = 100;
    for (size_t i = 0; i < count; ++i) {
        if (daysLeft == 0) {
            bull = !bull;
            daysLeft = bull ? 400 + random.below(2'200) : 120 + random.below(700);
        }
        --daysLeft;
        if (crashDaysLeft == 0 && random.below(kCrashOdds) == 0) {
            crashDaysLeft = 2 + random.below(5);
        }
        int64_t logReturn = 0;
        if (crashDaysLeft > 0) {
            --crashDaysLeft;
            volatilityBp = std::max<int64_t>(volatilityBp, 250);
            // Two statements: the order of the draws must not be left to the compiler.
            const int64_t fall = basisPoints(250 + random.below(650));
            logReturn = move(random, volatilityBp) / 2 - fall;
        } else {
            logReturn = basisPoints(bull ? 4 : -9) + move(random, volatilityBp);
        }
        days.push_back(SampleDay{logReturn, volatilityBp});
        const int64_t targetBp = bull ? 95 : 150;
        const int64_t sizeBp = std::abs(logReturn) * 10'000 / kOne;
        volatilityBp = (volatilityBp * 94 + targetBp * 4 + sizeBp * 2) / 100;
    }
    return days;
}

// Spreads the difference between the drawn rise and `rise` evenly over the days, so the
// path keeps its shape and ends exactly where it is pinned.
void pinRise(std::vector<SampleDay>& days, int64_t rise) {
    int64_t drawn = 0;
    for (const SampleDay& day : days) {
        drawn += day.logReturn;
    }
    const int64_t count = static_cast<int64_t>(days.size());
    const int64_t gap = rise - drawn;
    const int64_t each = gap / count;
    const int64_t rest = gap - each * count;
    for (int64_t i = 0; i < count; ++i) {
        days[i].logReturn += each + (i < std::abs(rest) ? (rest > 0 ? 1 : -1) : 0);
    }
}

// A day's high and low around its open and close, spread by the day's volatility.
void setDayRange(PriceRecord& record, uint32_t previousClose, uint32_t close, int64_t volatilityBp,
                 SplitMix64& random) {
    const uint32_t open = scaledExp(previousClose, move(random, volatilityBp) / 4);
    const uint32_t top = std::max(open, close);
    const uint32_t bottom = std::min(open, close);
    const int64_t upReach = std::abs(move(random, volatilityBp)) / 2;
    const int64_t downReach = std::abs(move(random, volatilityBp)) / 2;
    record.high = encodePrice(std::max(top, scaledExp(top, upReach)));
    record.low = encodePrice(std::clamp(scaledExp(bottom, -downReach), 1u, bottom));
}

bool before(const CivilDate& a, const CivilDate& b) { return dateNumber(a) < dateNumber(b); }

}  // namespace

uint32_t scaledExp(uint32_t base, int64_t exponentQ30) {
    // x = k ln 2 + f with 0 <= f < ln 2, so e^x = 2^k e^f and the series for e^f is short.
    int64_t k = exponentQ30 / kLn2;
    int64_t f = exponentQ30 - k * kLn2;
    if (f < 0) {
        f += kLn2;
        --k;
    }
    // Every term stays below 2^31 and f below 2^30, so no product leaves 64 bits.
    int64_t term = kOne;
    int64_t sum = kOne;
    for (int64_t n = 1; term != 0; ++n) {
        term = ((term * f) >> kFraction) / n;
        sum += term;
    }
    const int shift = kFraction - static_cast<int>(k);
    if (shift <= 0) {
        throw std::range_error("scaledExp: result beyond 32 bits");
    }
    if (shift > 62) {
        return 0;
    }
    const uint64_t scaled = uint64_t{base} * static_cast<uint64_t>(sum);
    const uint64_t rounded = (scaled + (uint64_t{1} << (shift - 1))) >> shift;
    if (rounded > UINT32_MAX) {
        throw std::range_error("scaledExp: result beyond 32 bits");
    }
    return static_cast<uint32_t>(rounded);
}

bool isSampleHoliday(const CivilDate& date) {
    static constexpr std::array<std::array<int, 2>, 4> kHolidays{
        {{1, 1}, {2, 22}, {7, 4}, {12, 25}}};
    return std::any_of(kHolidays.begin(), kHolidays.end(), [&](const std::array<int, 2>& h) {
        return h[0] == date.month && h[1] == date.day;
    });
}

std::vector<CivilDate> sampleCalendar() {
    const int64_t lastSaturday = dayNumber(kSampleLastSaturdaySession);
    std::vector<CivilDate> days;
    for (int64_t day = dayNumber(kSampleFirstDay); day <= dayNumber(kSampleLastDay); ++day) {
        const int weekday = isoWeekday(day);
        if (weekday == 7 || (weekday == 6 && day > lastSaturday)) {
            continue;
        }
        const CivilDate date = civilDate(day);
        if (!isSampleHoliday(date)) {
            days.push_back(date);
        }
    }
    return days;
}

std::vector<PriceRecord> sampleDaily() {
    const std::vector<CivilDate> calendar = sampleCalendar();
    SplitMix64 random(kSeed);
    std::vector<SampleDay> days = drawDays(random, calendar.size() - 1);
    pinRise(days, kRise);

    SplitMix64 rangeRandom(kRangeSeed);
    std::vector<PriceRecord> records(calendar.size());
    int64_t level = 0;
    uint32_t previousClose = kSampleFirstClose;
    for (size_t i = 0; i < calendar.size(); ++i) {
        PriceRecord& record = records[i];
        record.date = dateText(calendar[i]);
        if (i > 0) {
            level += days[i - 1].logReturn;
        }
        const uint32_t close = scaledExp(kSampleFirstClose, level);
        record.close = encodePrice(close);
        if (i > 0 && !before(calendar[i], kSampleFirstHighLowDay)) {
            setDayRange(record, previousClose, close, days[i - 1].volatilityBp, rangeRandom);
        }
        previousClose = close;
    }
    setWeekFlags(records);
    return records;
}

bool holdsSample(const std::string& dir) {
    const std::vector<PriceRecord> daily = sampleDaily();
    const DerivedFiles derived = deriveFiles(daily);
    const std::vector<std::string> names = priceSetFileNames();
    for (size_t i = 0; i < names.size(); ++i) {
        const std::vector<PriceRecord>& records = i == 0 ? daily : derived[i - 1];
        try {
            if (readFileText(dir + "/" + names[i]) !=
                priceFileBytes(records, recordLengthFor(names[i]))) {
                return false;
            }
        } catch (const FileError&) {
            return false;
        }
    }
    return true;
}

}  // namespace dji
