#pragma once
#include <cstdint>

namespace dji {

// Point-and-figure column directions, as `firstColumnDirection` holds them.
enum class ColumnDirection : int16_t { none = 0, rising = 1 /* X */, falling = 2 /* O */ };

// Rising or falling: the columns of a point-and-figure chart.
constexpr bool hasDirection(ColumnDirection direction) {
    return direction == ColumnDirection::rising || direction == ColumnDirection::falling;
}

constexpr ColumnDirection opposite(ColumnDirection direction) {
    return direction == ColumnDirection::rising ? ColumnDirection::falling
                                                : ColumnDirection::rising;
}

// What a point-and-figure column tells a study of its swings beyond what the chart shows.
// No output of the chart uses it; bars leave it 0.
struct ColumnFacts {
    // The price the column set out from: the extreme of the column before it (its top for a
    // falling column, its bottom for a rising one), or the reference close for the first.
    int32_t start = 0;
    // YYYYMMDD of the record whose price turned the column back, the day its extreme was
    // certain; 0 for the column still open at the end of the range.
    int32_t reversalDate = 0;
    // Records with a price from the one that opened the column (the first of the range, or
    // the one that turned the column before) to the one that turned it, both counted; a
    // record on which the price turns is a record of both columns.
    int32_t records = 0;

    bool operator==(const ColumnFacts&) const = default;
};

// One finished chart column: a bar, or a point-and-figure column. Prices in hundredths of
// an index point. Facts of a column that only some sinks want belong here too.
struct ChartColumn {
    int32_t date = 0;
    int32_t high = 0;
    int32_t low = 0;
    int32_t close = 0;
    ColumnDirection direction = ColumnDirection::none;  // bars have none
    ColumnFacts facts{};

    bool operator==(const ChartColumn&) const = default;
};

// How a walk ended when its end brought no column of its own.
enum class WalkEnd {
    emptyLastRecord,  // the daily walk's last record carries no price
    droppedLastBar,   // the period walk's last bar has no close and is dropped
};

// Where a record walk delivers its columns. The chart run's sink is the column store and
// page cycle; a sink that writes the columns elsewhere runs the same walks.
class ColumnSink {
public:
    virtual ~ColumnSink() = default;
    // After every record the walk has dealt with (the chart run polls the keyboard here),
    // but not after the one that brings the last column or the end without one.
    virtual void recordDone() = 0;
    // A finished column; `last` marks the run's last column, after which the walk returns.
    virtual void storeColumn(const ChartColumn& column, bool last) = 0;
    // The walk ended without a last column of its own; the walk then returns. A walk that
    // returns without this call or a last column produced nothing to show.
    virtual void endWithoutColumn(WalkEnd end) = 0;
};

}  // namespace dji
