#pragma once
#include <cstdint>
#include <string>

namespace dji {

// What a chart asks of the price store. Each value keeps the code the options form writes,
// so a value cast from a code the form never writes still names that code.

// "B" bar chart, "P" point and figure.
enum class ChartKind : char { none = 0, bar = 'B', pointAndFigure = 'P' };

// The period of one bar; none for point and figure.
enum class BarPeriod : char {
    none = 0,
    day = 'D',
    week = 'W',
    month = 'M',
    quarter = 'Q',
    year = 'Y',
};

// The prices a chart uses: 1 high-low-close, 2 high-low, 3 high, 4 low, 5 close.
enum class PriceBasis : int32_t {
    none = 0,
    highLowClose = 1,
    highLow = 2,
    high = 3,
    low = 4,
    close = 5,
};

constexpr char codeOf(ChartKind kind) { return static_cast<char>(kind); }
constexpr char codeOf(BarPeriod period) { return static_cast<char>(period); }
constexpr int32_t codeOf(PriceBasis basis) { return static_cast<int32_t>(basis); }

// The code as a message shows it: none is empty.
inline std::string codeText(ChartKind kind) {
    return kind == ChartKind::none ? std::string() : std::string(1, codeOf(kind));
}
inline std::string codeText(BarPeriod period) {
    return period == BarPeriod::none ? std::string() : std::string(1, codeOf(period));
}

}  // namespace dji
