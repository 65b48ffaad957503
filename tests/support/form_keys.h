#pragma once
// Key script pieces that walk the forms. The menu's focus starts on Exit; Tab goes to the
// bar-chart button, then to the point-and-figure button. The options form starts on the
// Screen group, and its tab order goes on through the draw speed, printer and data groups, the
// reversal box (shown for point and figure only), the two date boxes, the chart type and
// lines-per-inch groups, OK, Exit and Back; three BackTabs from the start thus reach OK.
#include <string_view>

namespace dji::test {

inline constexpr std::string_view kBarChart = "{Tab}{Enter}";
inline constexpr std::string_view kPointFigureChart = "{Tab}{Tab}{Enter}";
inline constexpr std::string_view kOptionsOk = "{BackTab}{BackTab}{BackTab}{Enter}";
inline constexpr std::string_view kOptionsBack = "{BackTab}{Enter}";
// From the options form's first stop to its first text box: the reversal box on a
// point-and-figure form, the begin date on a bar form.
inline constexpr std::string_view kToFirstBox = "{Tab}{Tab}{Tab}{Tab}";
// From the end-date box to OK, and pressing it.
inline constexpr std::string_view kEndDateToOk = "{Tab}{Tab}{Tab}{Enter}";

}  // namespace dji::test
