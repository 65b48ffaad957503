#include "chart/walks.h"

namespace dji {

RecordWalk chooseWalk(std::string_view chartKind, std::string_view barPeriod) {
    if (chartKind == "P") return pointFigureWalk;
    if (chartKind != "B") return nullptr;
    if (barPeriod == "Y" || barPeriod == "Q" || barPeriod == "M" || barPeriod == "W") {
        return periodWalk;
    }
    if (barPeriod == "D") return dailyWalk;
    return nullptr;
}

}  // namespace dji
