#pragma once
#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "chart/column_sink.h"
#include "commands.h"
#include "store/chart_request.h"
#include "store/price_record.h"

namespace dji {

// The column ledger: the columns of a chart as a chart run computes them, through the same
// record walks, each column once.

// A chart as the options form would ask for it.
struct ChartRequest {
    ChartKind chartKind = ChartKind::none;
    BarPeriod barPeriod = BarPeriod::none;             // none for point and figure
    PriceBasis priceBasis = PriceBasis::highLowClose;  // high-low-close, high-low or close only
    double reversalPercent = 0;                        // point and figure: above 0
    int32_t beginDate = 0;  // YYYYMMDD, as typed: the run aligns them to the period
    int32_t endDate = 0;
};

// What every chart of the set in `dir` starts from, read from its daily file as start-up reads
// it: record 1 stands before the first record of every file (its close is the first
// point-and-figure reference), and the forms take dates from record 2 to the last record.
struct SetBounds {
    PriceBytes recordOneClose{};
    int32_t firstDate = 0;
    int32_t lastDate = 0;
};
// FileError when the daily file cannot be read or holds fewer than two records.
SetBounds readSetBounds(const std::string& dir);

// The price file a chart run of `request` reads.
std::string ledgerFileName(const ChartRequest& request);

// The columns of a chart of `request` from `fileName` in `dir`, in order: the range located,
// the point-and-figure ratios made and the walk chosen as a chart run does it, through the
// same walks. No page break splits or repeats a column. An empty range has none. FileError
// when the file cannot be read or holds fewer than two records, as a chart run refuses it.
std::vector<ChartColumn> chartLedger(const std::string& dir, const std::string& fileName,
                                     const SetBounds& bounds, const ChartRequest& request);

// Reads the options the study commands share into `request`: --basis (hlc, close, and hl
// where `highLow` allows it), --from and --to (YYYYMMDD; 0 when not given). UsageError for a
// bad value.
enum class HighLowBasis { allowed, refused };
void readRangeOptions(const Options& options, HighLowBasis highLow, ChartRequest& request);

// Gives dates not given the set's first and last date, and holds the dates to the set's
// bounds, as the forms do, and the end to the begin. UsageError otherwise.
void fitToSet(const SetBounds& bounds, ChartRequest& request);

// The value of --reversal as the options form reads it: a plain decimal above 0. UsageError
// otherwise.
double reversalOption(const std::string& text);

// djidata columns DIR --chart=D|W|M|Q|Y|P [--basis=hlc|hl|close] [--reversal=R]
// [--from=YYYYMMDD] [--to=YYYYMMDD]: the ledger as CSV, one line per column. Bars give date,
// high, low and close; point-and-figure columns also their direction, the date of the record
// that turned them, the move from the extreme before in percent, their records, and whether
// they were turned or are still open.
int columnsCommand(const std::string& dir, const Options& options, std::ostream& out);

// The ledger's CSV.
void writeLedgerCsv(const ChartRequest& request, const std::vector<ChartColumn>& columns,
                    std::ostream& out);

// `value` with `decimals` digits after the point.
std::string fixedText(double value, int decimals);

// The move of a point-and-figure column from where it set out to its extreme, in percent:
// positive rising, negative falling. Nothing for a column without a start (a reference
// close of 0).
std::optional<double> columnMovePercent(const ChartColumn& column);

}  // namespace dji
