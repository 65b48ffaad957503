#pragma once
#include <cstdint>
#include <string_view>

#include "store/chart_request.h"

namespace dji::test {

// Coded chart requests from their codes, so that tables of cases read as the codes the options
// form writes; a code the form never writes gives a value that still names it.
constexpr ChartKind kind(std::string_view code) {
    return code.empty() ? ChartKind::none : static_cast<ChartKind>(code[0]);
}
constexpr BarPeriod period(std::string_view code) {
    return code.empty() ? BarPeriod::none : static_cast<BarPeriod>(code[0]);
}
constexpr PriceBasis basis(int code) { return static_cast<PriceBasis>(code); }

}  // namespace dji::test
