#pragma once
#include <cstdint>

#include "chart/chart_run.h"

namespace dji::test {

// Stores a column in `slot` as the walks do, making it the last slot filled.
inline void storeColumn(ChartRun& run, int32_t slot, int32_t date, int32_t high, int32_t low,
                        int32_t close) {
    run.columns.store(slot, date, high, low, close);
    run.columnIndex = slot;
}

}  // namespace dji::test
