#pragma once
#include <array>
#include <cstdint>
#include <stdexcept>

#include "chart/column_sink.h"
#include "store/price_file.h"

namespace dji {

// What a record walk reads besides the open price file.
struct WalkInput {
    int32_t rangeFirstRecord = 0;
    int32_t rangeLastRecord = 0;               // rangeFirstRecord - 1 or less: an empty range
    BarPeriod barPeriod = BarPeriod::none;     // period walk: month, quarter, year, or week
                                               // (any other)
    PriceBasis priceBasis = PriceBasis::none;  // daily and point-and-figure walks
    float upRatio = 0;                         // point and figure: 1 + reversal percent / 100
    float downRatio = 0;                       //   and 1 / upRatio
    PriceBytes recordOneClose{};               // stands in for the close before record 1
};

// The point-and-figure ratios of a reversal percent as a chart run keeps them, in single
// precision: up = percent / 100 + 1, worked in double precision before it is stored, and
// down = 1 / up, from the stored up.
struct ReversalRatios {
    float up = 0;
    float down = 0;
};
ReversalRatios reversalRatios(double reversalPercent);

// A record a walk reads is no longer in its price file: the file was cut short while the
// chart was drawn. The walk ends where it stands; what() names the file and the record, for
// the shell to show as it shows a chart that cannot be made.
struct RecordLost : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Throws the RecordLost of record `number` of `file`.
[[noreturn]] void throwRecordLost(const PriceFile& file, int32_t number);

// Reads record `number` of a walk's file; throws RecordLost when it is not there.
inline void readWalkRecord(PriceFile& file, int32_t number) {
    if (!file.read(number)) throwRecordLost(file, number);
}

// A record walk: reads the range from `file` and hands every finished column to `sink`.
// A range must hold at least one record, and a record of it that is gone from the file ends
// the walk with RecordLost.
using RecordWalk = void (*)(PriceFile& file, const WalkInput& input, ColumnSink& sink);

// One bar per record that carries a price.
void dailyWalk(PriceFile& file, const WalkInput& input, ColumnSink& sink);
// One bar per week, month, quarter or year of records.
void periodWalk(PriceFile& file, const WalkInput& input, ColumnSink& sink);
// Alternating rising and falling columns that reverse by the reversal percent.
void pointFigureWalk(PriceFile& file, const WalkInput& input, ColumnSink& sink);

// The walk of a chart request; nullptr for a request no walk serves (a kind other than
// point and figure and bar, or a bar chart without one of the five periods).
RecordWalk chooseWalk(ChartKind chartKind, BarPeriod barPeriod);

// A record's prices in the order the point-and-figure walk assumes they traded: first
// extreme, second extreme, close. The previous close and the open column's direction break
// the ties.
std::array<int32_t, 3> dayPath(int32_t high, int32_t low, int32_t close, int32_t previousClose,
                               ColumnDirection direction);

}  // namespace dji
