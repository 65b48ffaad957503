#pragma once
#include <cstdint>

namespace dji {

// Page geometry of one lines-per-inch value: the first and last column slot of a page.
struct PageGeometry {
    int16_t linesPerInch;
    int32_t pageFirstColumn;
    int32_t pageLastColumn;
};

// Null for a density the options form does not offer.
const PageGeometry* pageGeometryFor(int16_t linesPerInch);

}  // namespace dji
