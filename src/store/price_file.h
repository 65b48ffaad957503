#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "base/expected.h"
#include "pc/record_file.h"
#include "store/chart_request.h"
#include "store/price_record.h"

namespace dji {

// File number 1: one price file open with the layout that belongs to its name and its
// fields bound to the record buffer.
class PriceFile {
public:
    // Opens `dir` + `fileName`, or says why the file cannot be opened or is not a regular
    // file (a FIFO, a device or a folder, refused without waiting on it).
    Expected<void, OpenError> open(const std::string& dir, const std::string& fileName);
    // Why open() failed with `error`, said of the file as `what` ("the price file") and its
    // path: "the price file PATH is not a regular file", or "cannot open the price file PATH:
    // No such file or directory".
    std::string openFailure(std::string_view what, const OpenError& error) const;
    void close() { file_.close(); }
    bool isOpen() const { return file_.isOpen(); }

    // Reads record `number` into `record()`; false past the last whole record.
    [[nodiscard]] bool read(int32_t number) {
        if (!file_.read(number)) return false;
        record_ = parseRecord(file_.record(), file_.recordLength());
        return true;
    }
    bool eof() const { return file_.eof(); }
    const PriceRecord& record() const { return record_; }
    const std::string& path() const { return path_; }
    int64_t readCount() const { return file_.readCount(); }

private:
    RecordFile file_;
    PriceRecord record_;
    std::string path_;
};

// The leading-number value of a date field, as the program compares dates.
int32_t dateValue(const std::array<char, 8>& date);
inline int32_t recordDate(const PriceRecord& record) { return dateValue(record.date); }

// Point-and-figure charts with a reversal percent below this read the daily file.
inline constexpr double kDailyFileReversalLimit = 3.0;

// The price file of a chart; `previous` is kept when no row of the table matches. A high-only
// or low-only chart that reads a condensed file reads the high-low-close one of its period.
std::string chooseDataFile(ChartKind chartKind, BarPeriod barPeriod, PriceBasis priceBasis,
                           double reversalPercent, const std::string& previous);

// The stepping probe: the number of whole records, with that record left read; nothing when
// the file holds more than ten million records. An empty file gives 0 and reads no record 0.
[[nodiscard]] std::optional<int32_t> findLastRecord(PriceFile& file);

// The probe itself over any record source: `read(r)` reads record r and tells whether it was
// wholly there. Gives the number of records without reading the last one again.
[[nodiscard]] std::optional<int32_t> probeRecordCount(const std::function<bool(int32_t)>& read);

// Moves the dates to the boundaries of the bar period and limits the end to `lastFileDate`.
void alignRangeToPeriod(BarPeriod barPeriod, int32_t lastFileDate, int32_t& beginDate,
                        int32_t& endDate);

// Records to leap per whole year of distance in a scan; 1 for a chart no row describes.
int32_t leapPerYear(ChartKind chartKind, BarPeriod barPeriod, double reversalPercent);

struct RecordRange {
    int32_t first = 0;
    int32_t last = 0;
};

// The forward scans: first and last record of the range. A begin date after the last record
// gives the empty range {lastRecord + 1, lastRecord} without reading past the file; an end
// before the begin gives {first, first - 1}; an end after the last record ends the range
// there. Leaps never read past `lastRecord`, and a leap that lands beyond its target (over a
// gap of more than a year's slack in the file) walks back to the record the scan wants.
RecordRange findRangeRecords(PriceFile& file, int32_t beginDate, int32_t endDate,
                             int32_t lastRecord, int32_t leap);

// The three steps that turn a chart's dates into its records, in the order a chart run takes
// them on its open file: the last record and its date, the dates aligned to the bar period
// (the end limited to that date), then the forward scans. The caller fills in the fields
// the steps start from; `lastRecord` and `lastFileDate` keep theirs when the probe finds no
// end (a file of more than ten million records).
struct ChartRange {
    int32_t lastRecord = 0;
    int32_t lastFileDate = 0;
    int32_t beginDate = 0;  // as chosen, then aligned
    int32_t endDate = 0;
    RecordRange records;
};
void locateChartRange(PriceFile& file, ChartKind chartKind, BarPeriod barPeriod,
                      double reversalPercent, ChartRange& range);

}  // namespace dji
