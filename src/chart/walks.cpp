#include "chart/walks.h"

namespace dji {

RecordWalk chooseWalk(ChartKind chartKind, BarPeriod barPeriod) {
    if (chartKind == ChartKind::pointAndFigure) return pointFigureWalk;
    if (chartKind != ChartKind::bar) return nullptr;
    switch (barPeriod) {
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
