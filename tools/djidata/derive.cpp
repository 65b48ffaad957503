#include "derive.h"

#include <algorithm>
#include <optional>
#include <stdexcept>
#include <utility>

#include "chart/walks.h"
#include "dates.h"

namespace dji {

namespace {

// A record's prices as the chart reads them: a missing high or low takes the close, and
// the close-only basis uses the close for all three.
struct DayPrices {
    uint32_t high = 0;
    uint32_t low = 0;
    uint32_t close = 0;
};

// A record decoded once for all the files made of it.
struct DecodedDay {
    DayPrices highLowClose;
    bool hasPrice = false;  // any of the three, whatever a basis uses

    DayPrices prices(FileBasis basis) const {
        const uint32_t close = highLowClose.close;
        return basis == FileBasis::closeOnly ? DayPrices{close, close, close} : highLowClose;
    }
};

DecodedDay decodeDay(const PriceRecord& record) {
    const uint32_t high = decodePrice(record.high);
    const uint32_t low = decodePrice(record.low);
    const uint32_t close = decodePrice(record.close);
    return DecodedDay{{high != 0 ? high : close, low != 0 ? low : close, close},
                      (high | low | close) != 0};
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

    void gather(const PriceRecord& record, const DecodedDay& day, FileBasis basis) {
        const DayPrices prices = day.prices(basis);
        if (prices.high != 0 && prices.high > highest) {
            highest = prices.high;
        }
        if (prices.low != 0 && (lowest == 0 || prices.low < lowest)) {
            lowest = prices.low;
        }
        if (prices.close != 0) {
            lastClose = prices.close;
        }
        if (day.hasPrice) {
            date = record.date;
        }
    }
};

// The zig-zag of the day path at 1 %: `extreme` is the running extreme of the move in
// progress, which becomes a swing once the price turns back from it by at least 1 %.
class SwingPath {
public:
    SwingPath(const PriceRecord& first, uint32_t close, size_t room)
        : extremeDate_(first.date), extreme_(close), taken_(close) {
        records_.reserve(room);
        emit(first.date, close);
    }

    ColumnDirection direction() const { return direction_; }

    void take(const std::array<char, 8>& date, uint32_t price) {
        // The price just taken again neither passes the extreme it left nor turns from it.
        if (price == taken_) return;
        taken_ = price;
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
    uint32_t taken_ = 0;  // the last price taken
    std::vector<PriceRecord> records_;
};

}  // namespace

std::string derivedFileName(int index) { return "TRH00" + std::to_string(index + 1) + ".DAT"; }

DatedRecords::DatedRecords(std::vector<PriceRecord> daily) : records(std::move(daily)) {
    days.reserve(records.size());
    for (const PriceRecord& record : records) {
        const std::optional<CivilDate> date = parseDateText(record.date);
        if (!date) {
            throw std::invalid_argument("not a calendar date: " + record.dateText());
        }
        days.push_back(dayNumber(*date));
        if (days.size() > 1 && days.back() <= days[days.size() - 2]) {
            throw std::invalid_argument("dates not ascending at " + record.dateText());
        }
    }
}

DatedRecords::DatedRecords(std::vector<PriceRecord> daily, std::vector<int64_t> dayNumbers)
    : records(std::move(daily)), days(std::move(dayNumbers)) {
    if (days.size() != records.size()) {
        throw std::invalid_argument("a day number for each record is wanted");
    }
}

void setWeekFlags(DatedRecords& daily) {
    const std::vector<int64_t>& days = daily.days;
    char flag = '0';
    for (size_t i = 0; i < days.size(); ++i) {
        const bool newWeek = i == 0 || weekNumber(days[i]) != weekNumber(days[i - 1]);
        flag = newWeek ? '1' : static_cast<char>(flag + 1);
        daily.records[i].flag = flag;
    }
}

void setWeekFlags(std::vector<PriceRecord>& daily) {
    DatedRecords dated(std::move(daily));
    setWeekFlags(dated);
    daily = std::move(dated.records);
}

namespace {

// The day number of the first day after the week or month that holds `day`.
int64_t periodEnd(int64_t day, Period period) {
    if (period == Period::week) {
        return day + 8 - isoWeekday(day);
    }
    const CivilDate date = civilDate(day);
    return day + daysInMonth(date.year, date.month) - date.day + 1;
}

// The weeks or months from the one that holds `first` to the one that holds `last`.
size_t periodsSpanned(int64_t first, int64_t last, Period period) {
    if (period == Period::week)
        return static_cast<size_t>(weekNumber(last) - weekNumber(first)) + 1;
    const CivilDate from = civilDate(first);
    const CivilDate to = civilDate(last);
    return static_cast<size_t>((to.year - from.year) * 12 + to.month - from.month) + 1;
}

}  // namespace

namespace {

// The records of one weekly or monthly file, made as the days come, in their order.
class PeriodFile {
public:
    PeriodFile(const DatedRecords& daily, Period period, FileBasis basis)
        : daily_(daily),
          period_(period),
          basis_(basis),
          end_(daily.days.empty() ? 0 : periodEnd(daily.days.front(), period)) {
        // Room for a record of every period the days span, so that none is copied as the
        // file grows.
        if (!daily.days.empty())
            bars_.reserve(periodsSpanned(daily.days.front(), daily.days.back(), period));
    }

    // Day `i` of the daily records, the one after the day taken before.
    void take(size_t i, const DecodedDay& day) {
        bar_.gather(daily_.records[i], day, basis_);
        const bool last = i + 1 == daily_.days.size();
        if (last || daily_.days[i + 1] >= end_) {
            if (bar_.lastClose != 0) {
                bars_.push_back(
                    derivedRecord(bar_.date, bar_.highest, bar_.lowest, bar_.lastClose));
            }
            bar_ = PeriodBar{};
            if (!last) end_ = periodEnd(daily_.days[i + 1], period_);
        }
    }

    std::vector<PriceRecord> records() { return std::move(bars_); }

private:
    const DatedRecords& daily_;
    Period period_;
    FileBasis basis_;
    int64_t end_;  // the first day after the period being gathered
    PeriodBar bar_;
    std::vector<PriceRecord> bars_;
};

// The records of one swing file, made as the days come, in their order. Only days with a
// close count: the first of them starts the path.
class SwingFile {
public:
    // Room for a record a day is enough for most histories, where a turn of 1 % takes a few
    // days, so that the file is seldom copied as it grows.
    SwingFile(FileBasis basis, size_t days) : basis_(basis), room_(days) {}

    void take(const PriceRecord& record, const DecodedDay& day) {
        const DayPrices prices = day.prices(basis_);
        if (prices.close == 0) return;
        if (!path_) {
            path_.emplace(record, prices.close, room_);
        } else if (prices.high == prices.close && prices.low == prices.close) {
            path_->take(record.date, prices.close);  // the day path of one price, as of closes
        } else {
            // The chart's own day path, so the swings are the ones its columns will find.
            for (int32_t price :
                 dayPath(static_cast<int32_t>(prices.high), static_cast<int32_t>(prices.low),
                         static_cast<int32_t>(prices.close), static_cast<int32_t>(previousClose_),
                         path_->direction())) {
                path_->take(record.date, static_cast<uint32_t>(price));
            }
        }
        previousClose_ = prices.close;
        lastDate_ = record.date;
    }

    std::vector<PriceRecord> records() {
        if (!path_) return {};
        return path_->finish(lastDate_, previousClose_);
    }

private:
    FileBasis basis_;
    size_t room_;
    std::optional<SwingPath> path_;
    uint32_t previousClose_ = 0;
    std::array<char, 8> lastDate_{};
};

}  // namespace

std::vector<PriceRecord> periodRecords(const DatedRecords& daily, Period period, FileBasis basis) {
    PeriodFile file(daily, period, basis);
    for (size_t i = 0; i < daily.records.size(); ++i) file.take(i, decodeDay(daily.records[i]));
    return file.records();
}

std::vector<PriceRecord> swingRecords(const DatedRecords& daily, FileBasis basis) {
    SwingFile file(basis, daily.records.size());
    for (const PriceRecord& record : daily.records) file.take(record, decodeDay(record));
    return file.records();
}

DerivedFiles deriveFiles(const DatedRecords& daily) {
    // One pass for all six, each record decoded once.
    std::array<PeriodFile, 4> periods{
        PeriodFile(daily, Period::week, FileBasis::highLowClose),
        PeriodFile(daily, Period::week, FileBasis::closeOnly),
        PeriodFile(daily, Period::month, FileBasis::highLowClose),
        PeriodFile(daily, Period::month, FileBasis::closeOnly),
    };
    std::array<SwingFile, 2> swings{SwingFile(FileBasis::highLowClose, daily.records.size()),
                                    SwingFile(FileBasis::closeOnly, daily.records.size())};
    for (size_t i = 0; i < daily.records.size(); ++i) {
        const DecodedDay day = decodeDay(daily.records[i]);
        for (PeriodFile& file : periods) file.take(i, day);
        for (SwingFile& file : swings) file.take(daily.records[i], day);
    }
    return DerivedFiles{periods[0].records(), periods[1].records(), periods[2].records(),
                        periods[3].records(), swings[0].records(),  swings[1].records()};
}

}  // namespace dji
