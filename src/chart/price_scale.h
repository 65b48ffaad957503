#pragma once
#include <cmath>
#include <cstdint>
#include <string_view>

#include "format/number_format.h"

namespace dji {

// The logarithmic price scale shared by the screen plot and the printed page: each output
// works out its own ratio for a page, and both move one window offset through a run.
struct PriceScale {
    float scaleRatio = 0;
    int32_t scaleBase = 0;
    float scaleOffset = 0;
    float pnfScaleRatio = 0;
};

// 619.13 points at scale position 0: the base of every chart of the index.
inline constexpr int32_t kIndexScaleBase = 61913;

// Every file the run can choose holds the DJI: the daily file and TRH001.DAT to TRH006.DAT.
inline bool isIndexFile(std::string_view dataFileName) {
    return dataFileName.starts_with("TRH00") || dataFileName == "TRNDHIST.DAT";
}

// The positions of prices on one scale, for an output that places many prices on a page:
// ln(scaleRatio), which every position divides by, is worked out once for the scale it was
// made from.
class ScalePositions {
public:
    explicit ScalePositions(const PriceScale& scale)
        : scale_(scale), logRatio_(std::log(double{scale.scaleRatio})) {}

    // The scale position of a price before the window's offset:
    // FIX(ln(price / scaleBase) / ln(scaleRatio)) + 1.
    double scalePosition(double price) const {
        return fix(std::log(price / scale_.scaleBase) / logRatio_) + 1;
    }

    // The position of a price in the window, rounded half to even.
    int32_t windowPosition(double price) const {
        return roundHalfEven(scalePosition(price) - double{scale_.scaleOffset});
    }

private:
    PriceScale scale_;
    double logRatio_;
};

// The scale position of one price, for an output that places only a few.
inline double scalePosition(double price, const PriceScale& scale) {
    return ScalePositions(scale).scalePosition(price);
}

}  // namespace dji
