/*
 * Picks the walk that serves a chart request and builds the error for a record that has gone from
 * its file.
 */
#include "chart/walks.h"

#include <string>

namespace dji {

void throwRecordLost(const PriceFile& file, int32_t number) {
    throw RecordLost("the price file " + file.path() + " no longer holds record " +
                     std::to_string(number));
}

RecordWalk chooseWalk(ChartKind chartKind, BarPeriod barPeriod) {
    if (chartKind == ChartKind::pointAndFigure) return pointFigureWalk;
    if (chartKind != ChartKind::bar) return nullptr;
    switch (barPeriod) {
    // These four share one walk, which tells them apart by WalkInput::barPeriod.
    case BarPeriod::year:
    case BarPeriod::quarter:
    case BarPeriod::month:
    case BarPeriod::week:
        return periodWalk;
    case BarPeriod::day:
        return dailyWalk;
    default:
        return nullptr;
    }
}

}  // namespace dji
