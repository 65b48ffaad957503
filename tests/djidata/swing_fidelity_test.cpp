// Point-and-figure charts of 3 % and more read the swing files instead of the daily file;
// they must come out the same. Measured through the chart's own walk (the column ledger),
// with the ranges located as a chart run locates them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <set>
#include <sstream>
#include <tuple>

#include "chart_ledger.h"
#include "commands.h"
#include "djidata_fixture.h"
#include "store/price_record.h"
#include "support/codes.h"

namespace dji {
namespace {

// The columns of a point-and-figure chart of `request` drawn from `fileName`, through the
// column ledger: the range found, the ratios made and the walk taken as a chart run does it.
std::vector<ChartColumn> pointFigureColumns(const std::string& dir, const std::string& fileName,
                                            const ChartRequest& request) {
    return chartLedger(dir, fileName, readSetBounds(dir), request);
}

// The inner columns of each chart (the first and last aside) found among all columns of the
// other. At a range's start the two charts begin from different reference closes (the day
// before against the swing before), so the first column of one can be the second of the
// other; both are matched, so that only a column that one chart lacks counts as a miss.
struct Fidelity {
    size_t dailyColumns = 0;  // inner columns of the chart from the daily file
    size_t swingColumns = 0;  // and of the chart from the swing file
    size_t dailyFound = 0;    // inner daily columns with the same top, bottom and date
    size_t swingFound = 0;    // inner swing columns with the same top, bottom and date

    double share() const {
        return std::min(static_cast<double>(dailyFound) / static_cast<double>(dailyColumns),
                        static_cast<double>(swingFound) / static_cast<double>(swingColumns));
    }
};

Fidelity compare(const std::vector<ChartColumn>& daily, const std::vector<ChartColumn>& swings) {
    using Key = std::tuple<int32_t, int32_t, int32_t>;
    const auto keys = [](const std::vector<ChartColumn>& columns) {
        std::set<Key> all;
        for (const ChartColumn& c : columns) all.insert(Key{c.date, c.high, c.low});
        return all;
    };
    const auto innerFound = [](const std::vector<ChartColumn>& columns, const std::set<Key>& in,
                               size_t& inner, size_t& found) {
        for (size_t i = 1; i + 1 < columns.size(); ++i) {
            ++inner;
            found += in.count(Key{columns[i].date, columns[i].high, columns[i].low});
        }
    };
    Fidelity result;
    innerFound(daily, keys(swings), result.dailyColumns, result.dailyFound);
    innerFound(swings, keys(daily), result.swingColumns, result.swingFound);
    return result;
}

using SwingFidelity = test::SampleSetTest;

// The rule the swing files are made to: for reversals of 3, 5 and 10 %, at least 99 % of
// the columns (the first and last of a range aside) have the same top, bottom and date from
// TRH005.DAT as from the daily file; the same for the closes of TRH006.DAT. The whole sample
// and stretches of it: closes only, the crash years, calm and steep decades, a single year.
TEST_F(SwingFidelity, ColumnsFromTheSwingFilesMatchTheDailyFile) {
    struct Span {
        int32_t begin;
        int32_t end;
    };
    const Span spans[] = {
        {18960527, 20261218}, {18960527, 19141231}, {19150101, 19391231},
        {19460601, 19691231}, {19870101, 19871231}, {19950301, 20261218},
    };
    struct Basis {
        int32_t code;
        const char* swingFile;
    };
    const Basis bases[] = {{1, "TRH005.DAT"}, {5, "TRH006.DAT"}};
    int compared = 0;
    for (const Basis& basis : bases) {
        for (double reversal : {3.0, 5.0, 10.0}) {
            for (const Span& span : spans) {
                const ChartRequest request{ChartKind::pointAndFigure,
                                           BarPeriod::none,
                                           test::basis(basis.code),
                                           reversal,
                                           span.begin,
                                           span.end};
                const Fidelity f = compare(pointFigureColumns(dir(), kDailyFileName, request),
                                           pointFigureColumns(dir(), basis.swingFile, request));
                SCOPED_TRACE(testing::Message() << basis.swingFile << " " << reversal << " % "
                                                << span.begin << "-" << span.end);
                // One year at 10 % may hold no inner column; every other span holds several.
                if (f.dailyColumns == 0 && f.swingColumns == 0) continue;
                std::printf(
                    "%s %4.1f %% %d-%d: %zu of %zu daily columns and %zu of %zu swing "
                    "columns the same (%.2f %%)\n",
                    basis.swingFile, reversal, span.begin, span.end, f.dailyFound, f.dailyColumns,
                    f.swingFound, f.swingColumns, 100 * f.share());
                EXPECT_GE(f.share(), 0.99);
                ++compared;
            }
        }
    }
    EXPECT_EQ(compared, 34);
}

}  // namespace
}  // namespace dji
