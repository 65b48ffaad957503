#include <algorithm>

#include "screen/screen_parts.h"

namespace dji {

namespace {

// Each mask list covers one period of the dot pattern in 16-pixel steps. The one segment of
// 24 and 30 lines per inch repeats its mask every 16 pixels, so it is drawn the same way.
constexpr uint16_t kGrid6[] = {0x0200, 0x8020, 0x0802, 0x0080, 0x2008};
constexpr uint16_t kGrid8[] = {0x0408, 0x1020, 0x4081, 0x0204, 0x0810, 0x2040, 0x8102};
constexpr uint16_t kGrid12[] = {0x2040, 0x2010, 0x2020, 0x4020, 0x1020};
constexpr uint16_t kGrid18[] = {0x2020, 0x4020, 0x2040};
constexpr uint16_t kGrid24[] = {0x1010};

constexpr ScreenDensity kDensities[] = {
    {6, 10, 4, {1.0125f, 1.0125f, 1.005f, 1.0023f, 1.0012f}, 875, 1.0012f, 1.005f, kGrid6},
    {8, 7, 3, {1.0125f, 1.0125f, 1.006f, 1.0028f, 1.0014f}, 800, 1.0014f, 1.006f, kGrid8},
    {12, 5, 3, {1.0125f, 1.0125f, 1.007f, 1.0032f, 1.0016f}, 725, 1.0016f, 1.0075f, kGrid12},
    {18, 3, 1, {1.0125f, 1.0125f, 1.0125f, 1.004f, 1.0018f}, 650, 1.0018f, 1.0085f, kGrid18},
    {24, 2, 1, {1.0125f, 1.0125f, 1.0125f, 1.0043f, 1.002f}, 575, 1.002f, 1.01f, kGrid24},
    {30, 2, 1, {1.0125f, 1.0125f, 1.0125f, 1.005f, 1.0022f}, 500, 1.0022f, 1.0125f, kGrid24},
};

}  // namespace

const ScreenDensity* screenDensityFor(int16_t linesPerInch) {
    const auto* found = std::find_if(std::begin(kDensities), std::end(kDensities),
                                     [linesPerInch](const ScreenDensity& density) {
                                         return density.linesPerInch == linesPerInch;
                                     });
    return found == std::end(kDensities) ? nullptr : found;
}

}  // namespace dji
