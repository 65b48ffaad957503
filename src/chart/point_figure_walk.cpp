#include <array>

#include "chart/record_prices.h"
#include "chart/walks.h"
#include "format/number_format.h"

namespace dji {

std::array<int32_t, 3> dayPath(int32_t high, int32_t low, int32_t close, int32_t previousClose,
                               ColumnDirection direction) {
    // The first rule that applies decides (P is the previous close).
    bool lowFirst = false;
    if (close == high) {
        lowFirst = true;  // 1: closed at the high, so the low came first
    } else if (close == low) {
        lowFirst = false;  // 2: closed at the low
    } else if (previousClose >= high) {
        lowFirst = false;  // 3: P >= H
    } else if (previousClose <= low) {
        lowFirst = true;  // 4: P <= L
    } else if (previousClose < close) {
        lowFirst = true;  // 5: a day up
    } else if (previousClose > close) {
        lowFirst = false;  // 6: a day down
    } else {
        lowFirst =
            direction == ColumnDirection::falling;  // 7, 8: unchanged, read along the open column
    }
    if (lowFirst) return {low, high, close};
    return {high, low, close};
}

ReversalRatios reversalRatios(double reversalPercent) {
    const auto up = static_cast<float>(reversalPercent / 100.0 + 1.0);
    return {up, static_cast<float>(1.0 / static_cast<double>(up))};
}

namespace {

constexpr float kNoBottomYet = 100000000.0f;

// Close of the nearest record before the range that has one; record 1's close of the daily
// file stands in for the record before record 1.
int32_t referenceClose(PriceFile& file, const WalkInput& input) {
    for (int32_t n = input.rangeFirstRecord - 1; n >= 1; --n) {
        readWalkRecord(file, n);
        const int32_t close = static_cast<int32_t>(decodePrice(file.record().close));
        if (close != 0) return close;
    }
    return static_cast<int32_t>(decodePrice(input.recordOneClose));
}

// The first price of the day path that differs from the reference close gives the first
// direction. A price of 0 is a missing value and decides nothing.
ColumnDirection firstDirection(const std::array<int32_t, 3>& path, int32_t reference) {
    for (const int32_t price : path) {
        if (price == 0 || price == reference) continue;
        return price > reference ? ColumnDirection::rising : ColumnDirection::falling;
    }
    return ColumnDirection::none;
}

// The column being built. Prices are exact in single precision (24 bits at most).
struct OpenColumn {
    float top = 0;                // 0: the column has no price yet
    float bottom = kNoBottomYet;  // kNoBottomYet: the same
    ColumnDirection direction = ColumnDirection::none;
    std::array<char, 8> extremeDate{};  // the record on which it last reached a new extreme
    int32_t start = 0;                  // the facts the chart does not show (ColumnFacts)
    int32_t records = 0;

    // Widens the column to `price`; a price of 0 is a missing value and is passed over.
    // Tells which end moved.
    enum Moved : unsigned { nothing = 0, newTop = 1, newBottom = 2 };
    unsigned widen(int32_t price) {
        if (price == 0) return nothing;
        const float p = static_cast<float>(price);
        unsigned moved = nothing;
        if (p > top) {
            top = p;
            moved |= newTop;
        }
        if (p < bottom) {
            bottom = p;
            moved |= newBottom;
        }
        return moved;
    }

    // Widens the column and dates it by `record` when it reached a new extreme in its own
    // direction.
    void extend(int32_t price, const PriceRecord& record) {
        const unsigned moved = widen(price);
        if (((moved & newTop) != 0 && direction == ColumnDirection::rising) ||
            ((moved & newBottom) != 0 && direction == ColumnDirection::falling)) {
            extremeDate = record.date;
        }
    }

    // Whether `price` moves against the column by the reversal ratio; equality counts. A
    // price of 0 reverses nothing, and for any other price neither end of the column is 0:
    // a column widens only to prices that are not 0, and the first one is set up from a
    // record's first price, which is 0 only when all the record's prices are.
    //
    // The rule compares the quotient of the price by the column's end with the ratio, `p /
    // top <= down` or `p / bottom >= up` in double precision; the product of the end and the
    // ratio decides the same without a division. The product is exact: an end is a whole
    // number below 2^27 and the ratio a single-precision number, m / 2^k with m whole and
    // below 2^24. And no quotient rounds onto the ratio or past it: p x 2^k - end x m is
    // whole, so a quotient that is not the ratio misses it by 1 / (end x 2^k) or more, above
    // 2^-(k + 27), while half a unit in the last place of the ratio is 2^-(k + 30).
    bool reversedBy(int32_t price, const WalkInput& input) const {
        if (price == 0) return false;
        const double p = price;
        if (direction == ColumnDirection::rising) {
            return p <= static_cast<double>(top) * static_cast<double>(input.downRatio);
        }
        return p >= static_cast<double>(bottom) * static_cast<double>(input.upRatio);
    }

    ChartColumn column(int32_t reversalDate) const {
        const int32_t end = roundHalfEven(direction == ColumnDirection::rising ? top : bottom);
        return {dateValue(extremeDate),
                roundHalfEven(top),
                roundHalfEven(bottom),
                end,
                direction,
                {start, reversalDate, records}};
    }
};

}  // namespace

void pointFigureWalk(PriceFile& file, const WalkInput& input, ColumnSink& sink) {
    const int32_t reference = referenceClose(file, input);
    int32_t previousClose = reference;
    OpenColumn open;
    open.start = reference;
    readWalkRecord(file, input.rangeFirstRecord);
    open.extremeDate = file.record().date;

    // Hands the open column over, turned back by the current record unless it is the run's
    // last; the next column dates from the current record and counts it as its first.
    const auto store = [&](bool last) {
        sink.storeColumn(open.column(last ? 0 : recordDate(file.record())), last);
        open.extremeDate = file.record().date;
        open.records = 1;
    };

    for (int32_t r = input.rangeFirstRecord; r <= input.rangeLastRecord;) {
        readWalkRecord(file, r);
        const PriceRecord& record = file.record();
        const bool lastRecord = r == input.rangeLastRecord;
        RecordPrices prices = recordPrices(record);
        if (prices.empty()) {
            if (!lastRecord) {
                sink.recordDone();
                ++r;
                continue;
            }
            // Without a direction there is no column to show.
            if (open.direction != ColumnDirection::none) store(true);
            return;
        }
        applyPriceBasis(prices, input.priceBasis);
        const std::array<int32_t, 3> path =
            dayPath(prices.high, prices.low, prices.close, previousClose, open.direction);

        if (open.direction == ColumnDirection::none) {
            open.direction = firstDirection(path, reference);
            // Found: the walk starts again at the first record, without a poll for this one.
            if (open.direction != ColumnDirection::none) {
                r = input.rangeFirstRecord;
            } else {
                sink.recordDone();
                ++r;
            }
            continue;
        }
        if (open.top == 0) {
            // The first record here sets up the first column from the reference close.
            open.widen(previousClose);
            open.widen(path[0]);
        }
        ++open.records;
        for (size_t k = 0; k < path.size(); ++k) {
            // The range's last close enters no column: the run's last column is the open
            // column as it stood before it, whether that close would reverse it or not.
            if (lastRecord && k == path.size() - 1) {
                store(true);
                return;
            }
            if (open.reversedBy(path[k], input)) {
                store(false);
                // The new column starts from the old one's extreme and takes the price.
                if (open.direction == ColumnDirection::rising) {
                    open.start = roundHalfEven(open.top);
                    open.direction = ColumnDirection::falling;
                    open.bottom = kNoBottomYet;
                } else {
                    open.start = roundHalfEven(open.bottom);
                    open.direction = ColumnDirection::rising;
                    open.top = 0;
                }
            }
            open.extend(path[k], record);
        }
        previousClose = prices.close;
        sink.recordDone();
        ++r;
    }
}

}  // namespace dji
