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
};

}  // namespace dji
