#pragma once
#include <array>
#include <cstdint>

namespace dji {

// One page of chart columns in four parallel arrays; a slot is also the line of that column
// on the printed sheet. `columnDate` 0 marks an empty slot.
struct ChartColumns {
    static constexpr int kSlots = 397;
    std::array<int32_t, kSlots> columnDate{};
    std::array<int32_t, kSlots> columnHigh{};
    std::array<int32_t, kSlots> columnLow{};
    std::array<int32_t, kSlots> columnClose{};

    // Puts a column's date and prices into `slot`.
    void store(int32_t slot, int32_t date, int32_t high, int32_t low, int32_t close) {
        columnDate[slot] = date;
        columnHigh[slot] = high;
        columnLow[slot] = low;
        columnClose[slot] = close;
    }

    // The end of a page's last output: the page's last column moves to the first slot and
    // the other slots of the page are emptied (their prices are left as they are).
    void carryOverPage(int32_t pageFirstColumn, int32_t pageLastColumn) {
        columnDate[pageFirstColumn] = columnDate[pageLastColumn];
        columnHigh[pageFirstColumn] = columnHigh[pageLastColumn];
        columnLow[pageFirstColumn] = columnLow[pageLastColumn];
        columnClose[pageFirstColumn] = columnClose[pageLastColumn];
        for (int32_t slot = pageFirstColumn + 1; slot <= pageLastColumn; ++slot) {
            columnDate[slot] = 0;
        }
    }
};

}  // namespace dji
