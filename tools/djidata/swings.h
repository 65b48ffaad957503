#pragma once
#include <cstddef>
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "chart/column_sink.h"
#include "commands.h"

namespace dji {

// The reversal sweep: how large the swings of a point-and-figure chart are, for one reversal
// percent after another.
//
// A swing is a column of the chart that set out from the extreme of the column before it and
// was turned back: every column but the first (it sets out from the close before the range,
// not from a turn) and the open last one (its extreme is not known yet). Its size in percent
// is its move from the extreme before to its own; its size in trading days is the number of
// trading days (records of the daily file) after the day of the extreme before, up to and
// including the day of its own. The swing files can date two extremes on one day, so a swing
// of 0 days is possible.

// The swings of one direction.
struct SwingStats {
    size_t count = 0;
    double medianPercent = 0;  // of an even count, halfway between the two middle ones
    double meanPercent = 0;
    double medianDays = 0;
    double meanDays = 0;
    // The largest in percent, the first of equals: its size, the days of the extreme it set
    // out from and of its own, and its trading days.
    double largestPercent = 0;
    int32_t largestFrom = 0;
    int32_t largestTo = 0;
    int32_t largestDays = 0;
};

struct Swings {
    SwingStats rising;
    SwingStats falling;
};

// The swings among the columns of one chart; `tradingDates` are the dates of the daily file,
// ascending.
Swings summarizeSwings(const std::vector<ChartColumn>& columns,
                       const std::vector<int32_t>& tradingDates);

// djidata swings DIR --reversal=R[,R...] [--basis=hlc|close] [--from=YYYYMMDD]
// [--to=YYYYMMDD] [--csv]: for each reversal the count, median and mean size in percent and
// in trading days, and the largest of the rising and of the falling swings, as an aligned
// table or as CSV.
int swingsCommand(const std::string& dir, const Options& options, std::ostream& out);

}  // namespace dji
