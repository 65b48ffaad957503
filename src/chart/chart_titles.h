#pragma once
#include <string_view>

#include "store/chart_request.h"

namespace dji {

// The words that name a chart in the titles of the screen page and the printed sheet, padded
// to one width as both print them.
inline constexpr std::string_view kPointAndFigureTitle = "POINT & FIGURE CHART OF ";

// "    YEARLY BAR CHART OF " and the others; empty for a period that is none of the five.
constexpr std::string_view barChartTitle(BarPeriod period) {
    switch (period) {
    case BarPeriod::year:
        return "    YEARLY BAR CHART OF ";
    case BarPeriod::quarter:
        return " QUARTERLY BAR CHART OF ";
    case BarPeriod::month:
        return "   MONTHLY BAR CHART OF ";
    case BarPeriod::week:
        return "    WEEKLY BAR CHART OF ";
    case BarPeriod::day:
        return "     DAILY BAR CHART OF ";
    default:
        return {};
    }
}

}  // namespace dji
