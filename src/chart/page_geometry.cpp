/*
 * Finds a page's first and last column slots by exact match in a fixed table.
 */
#include "chart/page_geometry.h"

#include <array>

namespace dji {

namespace {

// Last slots must stay below ChartColumns::kSlots: 309 against 397.
constexpr std::array<PageGeometry, 6> kPageGeometry{{
    {6, 5, 62},
    {8, 6, 83},
    {12, 9, 123},
    {18, 14, 185},
    {24, 19, 247},
    {30, 24, 309},
}};

}  // namespace

const PageGeometry* pageGeometryFor(int16_t linesPerInch) {
    for (const PageGeometry& row : kPageGeometry) {
        // Points into static storage, so it outlives the call.
        if (row.linesPerInch == linesPerInch) return &row;
    }
    return nullptr;
}

}  // namespace dji
