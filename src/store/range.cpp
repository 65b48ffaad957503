// Locating a chart's date range in its price file (declared in price_file.h).
#include <algorithm>

#include "format/number_format.h"
#include "store/price_file.h"

namespace dji {

namespace {

// A date split the way the alignment needs it: floating divisions, whole parts truncated.
struct DateParts {
    int32_t year = 0;
    int32_t month = 0;
    int32_t quarter = 0;
};

DateParts splitDate(int32_t date) {
    DateParts parts;
    parts.year = static_cast<int32_t>(fix(date / 10000.0));
    const int32_t monthAndDay = date - parts.year * 10000;
    parts.month = static_cast<int32_t>(fix(monthAndDay / 100.0));
    parts.quarter = static_cast<int32_t>(fix((parts.month + 2) / 3.0));
    return parts;
}

int32_t lastDayOfMonth(const DateParts& end) {
    int32_t date = end.year * 10000 + end.month * 100 + 31;
    if (end.month == 4 || end.month == 6 || end.month == 9 || end.month == 11) date -= 1;
    if (end.month == 2) date -= end.year / 4.0 == fix(end.year / 4.0) ? 2 : 3;
    return date;
}

struct PeriodBounds {
    BarPeriod barPeriod;
    int32_t (*begin)(const DateParts&);
    int32_t (*end)(const DateParts&);
};

// Periods not listed (day, week, point and figure) keep their dates.
constexpr PeriodBounds kPeriodBounds[] = {
    {BarPeriod::year, [](const DateParts& b) { return b.year * 10000 + 101; },
     [](const DateParts& e) { return e.year * 10000 + 1231; }},
    {BarPeriod::quarter,
     [](const DateParts& b) { return b.year * 10000 + (b.quarter * 3 - 2) * 100 + 1; },
     [](const DateParts& e) {
         const int32_t endsOnThirtieth = e.quarter == 2 || e.quarter == 3 ? 1 : 0;
         return e.year * 10000 + e.quarter * 300 + 31 - endsOnThirtieth;
     }},
    {BarPeriod::month, [](const DateParts& b) { return b.year * 10000 + b.month * 100 + 1; },
     lastDayOfMonth},
};

struct PeriodLeap {
    BarPeriod barPeriod;
    int32_t leap;
};

// Each is at most the records one year holds in the file the chart reads.
constexpr PeriodLeap kPeriodLeaps[] = {
    {BarPeriod::day, 200},    {BarPeriod::week, 52}, {BarPeriod::month, 12},
    {BarPeriod::quarter, 12}, {BarPeriod::year, 12},
};
constexpr int32_t kDailyLeap = 200;
constexpr int32_t kSwingLeap = 1;
// A chart no row describes scans record by record, which never passes its target.
constexpr int32_t kUnknownLeap = 1;

// Two dates at least a calendar year apart differ by this much as YYYYMMDD numbers.
constexpr double kYear = 10000;

double dateValue(const PriceRecord& record) { return leadingNumber(record.dateText()); }

struct ScanStop {
    int32_t record = 0;  // lastRecord + 1 when no record is at or after the target
    double date = 0;
};

// The forward scan: the first record from `start` on that is dated at or after `target`.
// While the target is a year or more ahead, it leaps by whole years, never past the file.
ScanStop scanTo(PriceFile& file, int32_t start, int32_t target, int32_t lastRecord, int32_t leap) {
    int32_t r = start;
    int32_t leapStart = 0;  // the record the last move leapt from; 0 after a step
    while (r <= lastRecord) {
        // Every record up to lastRecord was there at the probe. One gone since (the file cut
        // short) leaves the buffer as it was, as the program's own scans read it; a walk that
        // reads a lost record says so (RecordLost).
        (void)file.read(r);
        double d = dateValue(file.record());
        if (d >= target) {
            // A leap counts on `leap` records a year, so over a gap in the file it may land
            // past the target: walk back to the first record at or after it. Without a gap
            // that is the record the leap reached, found with one read.
            while (leapStart != 0 && r - 1 > leapStart) {
                (void)file.read(r - 1);  // as above
                const double before = dateValue(file.record());
                if (before < target) break;
                --r;
                d = before;
            }
            return {r, d};
        }
        leapStart = 0;
        if (target - d >= kYear) {
            const double ahead = r + fix((target - d) / kYear) * leap;
            const auto next = static_cast<int32_t>(
                std::clamp(ahead, static_cast<double>(r), static_cast<double>(lastRecord)));
            if (next > r) {
                leapStart = r;
                r = next;
                continue;
            }
        }
        ++r;
    }
    return {lastRecord + 1, 0};
}

}  // namespace

void alignRangeToPeriod(BarPeriod barPeriod, int32_t lastFileDate, int32_t& beginDate,
                        int32_t& endDate) {
    for (const PeriodBounds& row : kPeriodBounds) {
        if (row.barPeriod == barPeriod) {
            const DateParts begin = splitDate(beginDate);
            const DateParts end = splitDate(endDate);
            beginDate = row.begin(begin);
            endDate = row.end(end);
        }
    }
    endDate = std::min(endDate, lastFileDate);
}

int32_t leapPerYear(ChartKind chartKind, BarPeriod barPeriod, double reversalPercent) {
    for (const PeriodLeap& row : kPeriodLeaps) {
        if (row.barPeriod == barPeriod) return row.leap;
    }
    if (chartKind == ChartKind::pointAndFigure) {
        return reversalPercent < kDailyFileReversalLimit ? kDailyLeap : kSwingLeap;
    }
    return kUnknownLeap;
}

RecordRange findRangeRecords(PriceFile& file, int32_t beginDate, int32_t endDate,
                             int32_t lastRecord, int32_t leap) {
    // The scans keep the range within 1 .. lastRecord + 1 and 0 .. lastRecord, so it needs
    // no limiting afterwards.
    RecordRange range;
    range.first = scanTo(file, 1, beginDate, lastRecord, leap).record;
    const ScanStop end = scanTo(file, range.first, endDate, lastRecord, leap);
    if (end.record > lastRecord) {
        range.last = lastRecord;
    } else {
        range.last = end.date == endDate ? end.record : end.record - 1;
    }
    return range;
}

void locateChartRange(PriceFile& file, ChartKind chartKind, BarPeriod barPeriod,
                      double reversalPercent, ChartRange& range) {
    if (const std::optional<int32_t> last = findLastRecord(file)) {
        range.lastRecord = *last;
        range.lastFileDate = recordDate(file.record());
    }
    alignRangeToPeriod(barPeriod, range.lastFileDate, range.beginDate, range.endDate);
    range.records = findRangeRecords(file, range.beginDate, range.endDate, range.lastRecord,
                                     leapPerYear(chartKind, barPeriod, reversalPercent));
}

}  // namespace dji
