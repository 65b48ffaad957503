#include "store/price_file.h"

#include <initializer_list>

#include "format/number_format.h"

namespace dji {

bool PriceFile::open(const std::string& dir, const std::string& fileName) {
    path_ = dir + fileName;
    const bool opened = file_.open(path_, recordLengthFor(fileName));
    // The fields mirror the record buffer, which a fresh open leaves zeroed.
    record_ = opened ? parseRecord(file_.record(), file_.recordLength()) : PriceRecord{};
    return opened;
}

bool PriceFile::read(int32_t number) {
    if (!file_.read(number)) return false;
    record_ = parseRecord(file_.record(), file_.recordLength());
    return true;
}

int32_t recordDate(const PriceRecord& record) {
    return roundHalfEven(leadingNumber(record.dateText()));
}

namespace {

// Price basis codes as a set of bits, so a row of the file table can name several.
using BasisSet = uint32_t;
constexpr BasisSet bases(std::initializer_list<int32_t> codes) {
    BasisSet set = 0;
    for (const int32_t code : codes) set |= BasisSet{1} << code;
    return set;
}
constexpr BasisSet kAnyBasis = ~BasisSet{0};

enum class Reversal { any, belowLimit, atLeastLimit };

struct DataFileRow {
    std::string_view chartKind;
    std::string_view barPeriods;  // one letter per period that matches; empty for any
    BasisSet priceBases;
    Reversal reversal;
    std::string_view fileName;
};

// First matching row wins. High-only and low-only (3, 4) read the high-low-close file.
constexpr DataFileRow kDataFiles[] = {
    {"P", "", kAnyBasis, Reversal::belowLimit, kDailyFileName},
    {"P", "", bases({1, 2, 3, 4}), Reversal::atLeastLimit, "TRH005.DAT"},
    {"P", "", bases({5}), Reversal::atLeastLimit, "TRH006.DAT"},
    {"B", "D", kAnyBasis, Reversal::any, kDailyFileName},
    {"B", "W", bases({1, 2, 3, 4}), Reversal::any, "TRH001.DAT"},
    {"B", "W", bases({5}), Reversal::any, "TRH002.DAT"},
    {"B", "MQY", bases({1, 2, 3, 4}), Reversal::any, "TRH003.DAT"},
    {"B", "MQY", bases({5}), Reversal::any, "TRH004.DAT"},
};

bool matches(const DataFileRow& row, std::string_view chartKind, std::string_view barPeriod,
             int32_t priceBasis, double reversalPercent) {
    const bool periodMatches =
        row.barPeriods.empty() ||
        (barPeriod.size() == 1 && row.barPeriods.find(barPeriod[0]) != std::string_view::npos);
    const bool basisMatches =
        row.priceBases == kAnyBasis ||
        (priceBasis >= 0 && priceBasis < 32 && (row.priceBases >> priceBasis & 1) != 0);
    const bool reversalMatches =
        row.reversal == Reversal::any ||
        (row.reversal == Reversal::belowLimit && reversalPercent < kDailyFileReversalLimit) ||
        (row.reversal == Reversal::atLeastLimit && reversalPercent >= kDailyFileReversalLimit);
    return row.chartKind == chartKind && periodMatches && basisMatches && reversalMatches;
}

}  // namespace

std::string chooseDataFile(std::string_view chartKind, std::string_view barPeriod,
                           int32_t priceBasis, double reversalPercent,
                           const std::string& previous) {
    for (const DataFileRow& row : kDataFiles) {
        if (matches(row, chartKind, barPeriod, priceBasis, reversalPercent)) {
            return std::string(row.fileName);
        }
    }
    return previous;
}

std::optional<int32_t> probeRecordCount(const std::function<bool(int32_t)>& read) {
    int32_t from = 1;
    int32_t to = 10'000'001;
    int32_t step = 10'000;
    for (;;) {
        int32_t r = from;
        while (r <= to && read(r)) r += step;
        if (r > to) return std::nullopt;  // every probe was a record: more than ten million
        if (step == 1) return r - 1;
        // Every probe is 1 more than a multiple of the step, so a miss beyond the second
        // step narrows to the last step before it, and a miss at 1 or 1 + step restarts at
        // record 1 with the next smaller step.
        if (r >= 2 * step + 1) {
            from = r - step;
            to = r;
        } else {
            from = 1;
            to = step + 1;
        }
        step /= 10;
    }
}

std::optional<int32_t> findLastRecord(PriceFile& file) {
    const std::optional<int32_t> last =
        probeRecordCount([&file](int32_t r) { return file.read(r); });
    // An empty file has no record to leave read.
    if (last && *last >= 1) file.read(*last);
    return last;
}

}  // namespace dji
