#include "derive.h"

#include <algorithm>
#include <iterator>
#include <optional>
#include <stdexcept>

#include "chart/walks.h"
#include "dates.h"

namespace dji {

namespace {

int64_t recordDay(const PriceRecord& record) {
    const std::optional<CivilDate> date = parseDateText(record.date);
    if (!date) {
        throw std::invalid_argument("not a calendar date: " + record.dateText());
    }
    return dayNumber(*date);
}

// Day numbers of all records, checked for the ascending order every function relies on.
std::vector<int64_t> recordDays(const std::vector<PriceRecord>& daily) {
    std::vector<int64_t> days;
    days.reserve(daily.size());
    for (const PriceRecord& record : daily) {
        days.push_back(recordDay(record));
        if (days.size() > 1 && days.back() <= days[days.size() - 2]) {
            throw std::invalid_argument("dates not ascending at " + record.dateText());
        }
    }
    return days;
}

// A record's prices as the chart reads them: a missing high or low takes the close, and
// the close-only basis uses the close for all three.
struct DayPrices {
    uint32_t high = 0;
    uint32_t low = 0;
    uint32_t close = 0;
};

DayPrices dayPrices(const PriceRecord& record, FileBasis basis) {
    const uint32_t close = decodePrice(record.close);
    if (basis == FileBasis::closeOnly) {
        return DayPrices{close, close, close};
    }
    const uint32_t high = decodePrice(record.high);
    const uint32_t low = decodePrice(record.low);
    return DayPrices{high != 0 ? high : close, low != 0 ? low : close, close};
}

bool hasPrice(const PriceRecord& record) {
    return decodePrice(record.high) != 0 || decodePrice(record.low) != 0 ||
           decodePrice(record.close) != 0;
}

PriceRecord derivedRecord(const std::array<char, 8>& date, uint32_t high, uint32_t low,
                          uint32_t close) {
    PriceRecord record;
    record.date = date;
    record.high = encodePrice(high);
    record.low = encodePrice(low);
    record.close = encodePrice(close);
    return record;
}

// The bar of one week or month being gathered, with the program's rules: zero prices do
// not count, and a bar without a close is not written. It is dated by the last trading day
// of the period (a day with any price, whatever the basis uses), so that the high-low-close
// and the close-only file date a period alike.
struct PeriodBar {
    std::array<char, 8> date{};
    uint32_t highest = 0;
    uint32_t lowest = 0;
    uint32_t lastClose = 0;

    void gather(const PriceRecord& record, const DayPrices& prices) {
        if (prices.high != 0 && prices.high > highest) {
            highest = prices.high;
        }
        if (prices.low != 0 && (lowest == 0 || prices.low < lowest)) {
            lowest = prices.low;
        }
        if (prices.close != 0) {
            lastClose = prices.close;
        }
        if (hasPrice(record)) {
            date = record.date;
        }
    }
};

// The zig-zag of the day path at 1 %: `extreme` is the running extreme of the move in
// progress, which becomes a swing once the price turns back from it by at least 1 %.
class SwingPath {
public:
    SwingPath(const PriceRecord& first, uint32_t close)
        : extremeDate_(first.date), extreme_(close) {
        emit(first.date, close);
    }

    ColumnDirection direction() const { return direction_; }

    void take(const std::array<char, 8>& date, uint32_t price) {
        // "At least 1 %": the higher price is 1.01 times the lower or more, exactly.
        const bool turnsDown = uint64_t{extreme_} * 100 >= uint64_t{price} * 101;
        const bool turnsUp = uint64_t{price} * 100 >= uint64_t{extreme_} * 101;
        if ((direction_ == ColumnDirection::rising && turnsDown) ||
            (direction_ == ColumnDirection::falling && turnsUp)) {
            emit(extremeDate_, extreme_);
            direction_ = direction_ == ColumnDirection::rising ? ColumnDirection::falling
                                                               : ColumnDirection::rising;
            reach(date, price);
        } else if (direction_ == ColumnDirection::none && price != extreme_) {
            direction_ = price > extreme_ ? ColumnDirection::rising : ColumnDirection::falling;
            reach(date, price);
        } else if ((direction_ == ColumnDirection::rising && price > extreme_) ||
                   (direction_ == ColumnDirection::falling && price < extreme_)) {
            reach(date, price);
        }
    }

    std::vector<PriceRecord> finish(const std::array<char, 8>& lastDate, uint32_t lastClose) {
        emit(extremeDate_, extreme_);
        emit(lastDate, lastClose);
        return std::move(records_);
    }

private:
    void reach(const std::array<char, 8>& date, uint32_t price) {
        extremeDate_ = date;
        extreme_ = price;
    }

    // The same point twice in a row (the start or the extreme on the last day) is one record.
    void emit(const std::array<char, 8>& date, uint32_t price) {
        if (!records_.empty() && records_.back().date == date &&
            decodePrice(records_.back().close) == price) {
            return;
        }
        records_.push_back(derivedRecord(date, price, price, price));
    }

    ColumnDirection direction_ = ColumnDirection::none;
    std::array<char, 8> extremeDate_{};
    uint32_t extreme_ = 0;
    std::vector<PriceRecord> records_;
};

}  // namespace

std::string derivedFileName(int index) { return "TRH00" + std::to_string(index + 1) + ".DAT"; }

void setWeekFlags(std::vector<PriceRecord>& daily) {
    const std::vector<int64_t> days = recordDays(daily);
    char flag = '0';
    for (size_t i = 0; i < daily.size(); ++i) {
        const bool newWeek = i == 0 || weekNumber(days[i]) != weekNumber(days[i - 1]);
        flag = newWeek ? '1' : static_cast<char>(flag + 1);
        daily[i].flag = flag;
    }
}

std::vector<PriceRecord> periodRecords(const std::vector<PriceRecord>& daily, Period period,
                                       FileBasis basis) {
    const std::vector<int64_t> days = recordDays(daily);
    const auto periodOf = [&](size_t i) -> int64_t {
        if (period == Period::week) {
            return weekNumber(days[i]);
        }
        const CivilDate date = civilDate(days[i]);
        return int64_t{date.year} * 12 + date.month;
    };
    std::vector<PriceRecord> records;
    PeriodBar bar;
    for (size_t i = 0; i < daily.size(); ++i) {
        bar.gather(daily[i], dayPrices(daily[i], basis));
        if (i + 1 == daily.size() || periodOf(i + 1) != periodOf(i)) {
            if (bar.lastClose != 0) {
                records.push_back(derivedRecord(bar.date, bar.highest, bar.lowest, bar.lastClose));
            }
            bar = PeriodBar{};
        }
    }
    return records;
}

std::vector<PriceRecord> swingRecords(const std::vector<PriceRecord>& daily, FileBasis basis) {
    recordDays(daily);  // for its checks of the dates
    std::vector<PriceRecord> withClose;
    std::copy_if(daily.begin(), daily.end(), std::back_inserter(withClose),
                 [](const PriceRecord& record) { return decodePrice(record.close) != 0; });
    if (withClose.empty()) {
        return {};
    }
    uint32_t previousClose = decodePrice(withClose.front().close);
    SwingPath path(withClose.front(), previousClose);
    for (size_t i = 1; i < withClose.size(); ++i) {
        const DayPrices prices = dayPrices(withClose[i], basis);
        // The chart's own day path, so the swings are the ones its columns will find.
        for (int32_t price :
             dayPath(static_cast<int32_t>(prices.high), static_cast<int32_t>(prices.low),
                     static_cast<int32_t>(prices.close), static_cast<int32_t>(previousClose),
                     path.direction())) {
            path.take(withClose[i].date, static_cast<uint32_t>(price));
        }
        previousClose = prices.close;
    }
    return path.finish(withClose.back().date, previousClose);
}

DerivedFiles deriveFiles(const std::vector<PriceRecord>& daily) {
    return DerivedFiles{
        periodRecords(daily, Period::week, FileBasis::highLowClose),
        periodRecords(daily, Period::week, FileBasis::closeOnly),
        periodRecords(daily, Period::month, FileBasis::highLowClose),
        periodRecords(daily, Period::month, FileBasis::closeOnly),
        swingRecords(daily, FileBasis::highLowClose),
        swingRecords(daily, FileBasis::closeOnly),
    };
}

}  // namespace dji
