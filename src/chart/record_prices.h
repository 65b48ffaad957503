#pragma once
#include <cstdint>

#include "store/chart_request.h"
#include "store/price_record.h"

namespace dji {

// The three prices of a record, decoded; 0 is a missing value.
struct RecordPrices {
    int32_t high = 0;
    int32_t low = 0;
    int32_t close = 0;

    bool empty() const { return high == 0 && low == 0 && close == 0; }
};

inline RecordPrices recordPrices(const PriceRecord& record) {
    return {static_cast<int32_t>(decodePrice(record.high)),
            static_cast<int32_t>(decodePrice(record.low)),
            static_cast<int32_t>(decodePrice(record.close))};
}

// A missing high or low takes the close; then the price basis keeps only the prices it uses:
// high only, low only, close only (high-low-close and high-low keep all three).
inline void applyPriceBasis(RecordPrices& prices, PriceBasis priceBasis) {
    if (prices.high == 0 && prices.close != 0) prices.high = prices.close;
    if (prices.low == 0 && prices.close != 0) prices.low = prices.close;
    switch (priceBasis) {
    case PriceBasis::high:
        prices.low = prices.close = prices.high;
        break;
    case PriceBasis::low:
        prices.high = prices.close = prices.low;
        break;
    case PriceBasis::close:
        prices.high = prices.low = prices.close;
        break;
    default:
        break;
    }
}

}  // namespace dji
