#include "store/price_file.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <initializer_list>

#include "format/number_format.h"

namespace dji {

Expected<void, OpenError> PriceFile::open(const std::string& dir, const std::string& fileName) {
    path_ = dir + fileName;
    Expected<void, OpenError> opened = file_.open(path_, recordLengthFor(fileName));
    // The fields mirror the record buffer, which a fresh open leaves zeroed.
    record_ = opened ? parseRecord(file_.record(), file_.recordLength()) : PriceRecord{};
    return opened;
}

std::string PriceFile::openFailure(std::string_view what, const OpenError& error) const {
    const std::string file = std::string(what) + " " + path_;
    if (error.notRegular) return file + " is not a regular file";
    return "cannot open " + file + ": " + std::strerror(error.error);
}

int32_t dateValue(const std::array<char, 8>& date) {
    // Eight digits, as every record djidata writes holds, are read at once, as the bytes of
    // one word (the first in the lowest byte): a run reads the date of every record, and a
    // point-and-figure chart that of every column. Anything else is read as a number's text.
    const auto byte = [&date](size_t k) {
        return uint64_t{static_cast<uint8_t>(date[k])} << (8 * k);
    };
    const uint64_t word =
        byte(0) | byte(1) | byte(2) | byte(3) | byte(4) | byte(5) | byte(6) | byte(7);
    // A digit is a byte whose high half is 3 and stays 3 when 6 is added; a byte that carries
    // into the next is no digit itself.
    constexpr uint64_t kHighHalves = 0xF0F0F0F0F0F0F0F0;
    const uint64_t highs = (word & kHighHalves) | ((word + 0x0606060606060606) & kHighHalves) >> 4;
    if (highs != 0x3333333333333333) {
        return roundHalfEven(leadingNumber(std::string_view(date.data(), date.size())));
    }
    // Neighbouring digits joined into numbers of 2, 4, then 8 digits, each within its lane.
    uint64_t value = word - 0x3030303030303030;
    value = (value * 10 + (value >> 8)) & 0x00FF00FF00FF00FF;
    value = (value * 100 + (value >> 16)) & 0x0000FFFF0000FFFF;
    value = (value * 10000 + (value >> 32)) & 0xFFFFFFFF;
    return static_cast<int32_t>(value);
}

namespace {

// Price basis codes as a set of bits, so a row of the file table can name several.
using BasisSet = uint32_t;
constexpr BasisSet bases(std::initializer_list<PriceBasis> basisList) {
    BasisSet set = 0;
    for (const PriceBasis basis : basisList) set |= BasisSet{1} << codeOf(basis);
    return set;
}
constexpr BasisSet kAnyBasis = ~BasisSet{0};

enum class Reversal { any, belowLimit, atLeastLimit };

struct DataFileRow {
    ChartKind chartKind;
    std::array<BarPeriod, 3> barPeriods;  // the periods that match; none at all for any
    BasisSet priceBases;
    Reversal reversal;
    std::string_view fileName;
};

constexpr std::array<BarPeriod, 3> kAnyPeriod{};
constexpr BasisSet kHighLowFile =
    bases({PriceBasis::highLowClose, PriceBasis::highLow, PriceBasis::high, PriceBasis::low});
constexpr BasisSet kCloseFile = bases({PriceBasis::close});
constexpr BarPeriod kDay = BarPeriod::day;
constexpr BarPeriod kWeek = BarPeriod::week;
constexpr std::array<BarPeriod, 3> kMonthQuarterYear{BarPeriod::month, BarPeriod::quarter,
                                                     BarPeriod::year};

// First matching row wins. High-only and low-only read the high-low-close file.
constexpr DataFileRow kDataFiles[] = {
    {ChartKind::pointAndFigure, kAnyPeriod, kAnyBasis, Reversal::belowLimit, kDailyFileName},
    {ChartKind::pointAndFigure, kAnyPeriod, kHighLowFile, Reversal::atLeastLimit, "TRH005.DAT"},
    {ChartKind::pointAndFigure, kAnyPeriod, kCloseFile, Reversal::atLeastLimit, "TRH006.DAT"},
    {ChartKind::bar, {kDay}, kAnyBasis, Reversal::any, kDailyFileName},
    {ChartKind::bar, {kWeek}, kHighLowFile, Reversal::any, "TRH001.DAT"},
    {ChartKind::bar, {kWeek}, kCloseFile, Reversal::any, "TRH002.DAT"},
    {ChartKind::bar, kMonthQuarterYear, kHighLowFile, Reversal::any, "TRH003.DAT"},
    {ChartKind::bar, kMonthQuarterYear, kCloseFile, Reversal::any, "TRH004.DAT"},
};

bool matches(const DataFileRow& row, ChartKind chartKind, BarPeriod barPeriod,
             PriceBasis priceBasis, double reversalPercent) {
    const bool periodMatches =
        row.barPeriods == kAnyPeriod ||
        (barPeriod != BarPeriod::none && std::find(row.barPeriods.begin(), row.barPeriods.end(),
                                                   barPeriod) != row.barPeriods.end());
    const int32_t basis = codeOf(priceBasis);
    const bool basisMatches = row.priceBases == kAnyBasis ||
                              (basis >= 0 && basis < 32 && (row.priceBases >> basis & 1) != 0);
    const bool reversalMatches =
        row.reversal == Reversal::any ||
        (row.reversal == Reversal::belowLimit && reversalPercent < kDailyFileReversalLimit) ||
        (row.reversal == Reversal::atLeastLimit && reversalPercent >= kDailyFileReversalLimit);
    return row.chartKind == chartKind && periodMatches && basisMatches && reversalMatches;
}

}  // namespace

std::string chooseDataFile(ChartKind chartKind, BarPeriod barPeriod, PriceBasis priceBasis,
                           double reversalPercent, const std::string& previous) {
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
    // An empty file has no record to leave read. The probe found the last record there; a
    // file cut short since leaves the buffer as it was, as any read past the end does.
    if (last && *last >= 1) (void)file.read(*last);
    return last;
}

}  // namespace dji
