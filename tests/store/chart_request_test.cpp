#include "store/chart_request.h"

#include <gtest/gtest.h>

namespace dji {
namespace {

// A message shows a coded request by its code, and nothing for none (never a NUL byte).
TEST(ChartRequest, CodesAsMessagesShowThem) {
    EXPECT_EQ(codeText(ChartKind::pointAndFigure), "P");
    EXPECT_EQ(codeText(BarPeriod::quarter), "Q");
    EXPECT_EQ(codeText(static_cast<BarPeriod>('X')), "X");
    EXPECT_EQ(codeText(ChartKind::none), "");
    EXPECT_EQ(codeText(BarPeriod::none), "");
}

}  // namespace
}  // namespace dji
