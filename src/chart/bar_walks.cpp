#include <cmath>
#include <string_view>

#include "chart/record_prices.h"
#include "chart/walks.h"
#include "format/number_format.h"

namespace dji {

void dailyWalk(PriceFile& file, const WalkInput& input, ColumnSink& sink) {
    for (int32_t r = input.rangeFirstRecord; r <= input.rangeLastRecord; ++r) {
        readWalkRecord(file, r);
        const bool last = r == input.rangeLastRecord;
        RecordPrices prices = recordPrices(file.record());
        if (prices.empty()) {
            if (last) {
                sink.endWithoutColumn(WalkEnd::emptyLastRecord);
                return;
            }
            sink.recordDone();
            continue;
        }
        applyPriceBasis(prices, input.priceBasis);
        sink.storeColumn({recordDate(file.record()), prices.high, prices.low, prices.close}, last);
        if (!last) sink.recordDone();
    }
}

namespace {

// Above every 24-bit price, so a price of 10,000 points and more still counts as a low.
constexpr float kNoLowYet = static_cast<float>(kMaxPrice) + 1.0f;

// The prices of the bar being gathered, in single precision.
struct Bar {
    float highestHigh = 0;
    float lowestLow = kNoLowYet;
    float lowestClose = kNoLowYet;  // still kNoLowYet: no record of the bar has a close

    bool hasClose() const { return lowestClose != kNoLowYet; }
    bool hasPrice() const { return highestHigh != 0 || lowestLow != kNoLowYet || hasClose(); }
};

// The leading-number value of `length` characters of the date field from `offset`. A field
// of digits only, as every record djidata writes holds, is read digit by digit: a walk of
// months, quarters or years reads one of every record twice. Anything else is read as a
// number's text.
double fieldNumber(const PriceRecord& record, size_t offset, size_t length) {
    const std::string_view field(record.date.data() + offset, length);
    return allDigits(field) ? digitValue(field) : leadingNumber(field);
}
double year(const PriceRecord& record) { return fieldNumber(record, 0, 4); }
double month(const PriceRecord& record) { return fieldNumber(record, 4, 2); }
double quarter(const PriceRecord& record) { return std::floor((month(record) - 1) / 3); }
double flagValue(const PriceRecord& record) {
    return leadingNumber(std::string_view(&record.flag, 1));
}

// Whether `record` begins a new period after `previous`. Months and quarters compare no
// year, so records a year apart in the same month fall into one bar.
bool beginsPeriod(BarPeriod period, const PriceRecord& previous, const PriceRecord& record) {
    switch (period) {
    case BarPeriod::year:
        return year(record) != year(previous);
    case BarPeriod::quarter:
        return quarter(record) != quarter(previous);
    case BarPeriod::month:
        return month(record) != month(previous);
    default:  // a week: its first trading day, or a week without one
        return record.flag == '1' || flagValue(previous) > flagValue(record);
    }
}

// The label date of a bar whose last record is `last`: YYYY0000, YYYYMM00 or the date.
int32_t barDate(BarPeriod period, const PriceRecord& last) {
    switch (period) {
    case BarPeriod::year:
        return roundHalfEven(year(last) * 10000);
    case BarPeriod::quarter:
    case BarPeriod::month:
        return roundHalfEven(fieldNumber(last, 0, 6) * 100);
    default:
        return recordDate(last);
    }
}

// A bar the outputs could not draw is dropped and its slot used by the next bar: a month,
// quarter or year without a close, a week without any price.
bool dropped(BarPeriod period, const Bar& bar) {
    return period == BarPeriod::week ? !bar.hasPrice() : !bar.hasClose();
}

void gather(Bar& bar, float& lastClose, const RecordPrices& record) {
    const int32_t high = record.high != 0 ? record.high : record.close;
    const int32_t low = record.low != 0 ? record.low : record.close;
    if (high != 0 && static_cast<float>(high) > bar.highestHigh) {
        bar.highestHigh = static_cast<float>(high);
    }
    if (low != 0 && static_cast<float>(low) < bar.lowestLow) {
        bar.lowestLow = static_cast<float>(low);
    }
    if (record.close != 0) {
        const float close = static_cast<float>(record.close);
        if (close < bar.lowestClose) bar.lowestClose = close;
        lastClose = close;
    }
}

}  // namespace

void periodWalk(PriceFile& file, const WalkInput& input, ColumnSink& sink) {
    const BarPeriod period = input.barPeriod == BarPeriod::none ? BarPeriod::week : input.barPeriod;
    Bar bar;
    float lastClose = 0;  // the last close of the walk, carried into bars without one
    PriceRecord previous;
    // One record past the range closes the last bar; it is not read, as nothing of it is used.
    for (int32_t r = input.rangeFirstRecord; r <= input.rangeLastRecord + 1; ++r) {
        const bool pastRange = r > input.rangeLastRecord;
        if (!pastRange) readWalkRecord(file, r);
        const PriceRecord& record = file.record();
        if (pastRange || (r != input.rangeFirstRecord && beginsPeriod(period, previous, record))) {
            if (!dropped(period, bar)) {
                sink.storeColumn({barDate(period, previous), roundHalfEven(bar.highestHigh),
                                  roundHalfEven(bar.lowestLow), roundHalfEven(lastClose)},
                                 pastRange);
            } else if (pastRange) {
                sink.endWithoutColumn(WalkEnd::droppedLastBar);
            }
            if (pastRange) return;
            bar = Bar{};
        }
        gather(bar, lastClose, recordPrices(record));
        previous = record;
        sink.recordDone();
    }
}

}  // namespace dji
