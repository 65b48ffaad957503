#pragma once
#include "chart/chart_settings.h"
#include "support/codes.h"

namespace dji::test {

// The coded settings of a chart's outputs from their codes, as codes.h does the requests.
constexpr DisplayTarget target(int code) { return static_cast<DisplayTarget>(code); }
constexpr PrinterKind printer(int code) { return static_cast<PrinterKind>(code); }

}  // namespace dji::test
