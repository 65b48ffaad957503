#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "store/price_record.h"

namespace dji {

// The derived files condense the daily file for weekly and monthly bars and for
// point-and-figure charts of large reversals. All functions here take daily records with
// valid, strictly ascending dates (std::invalid_argument otherwise). Records without a close
// (after a missing high or low has taken the close) carry no price into a derived file.

inline constexpr int kDerivedFileCount = 6;
// "TRH001.DAT" to "TRH006.DAT" for index 0 to 5.
std::string derivedFileName(int index);

enum class FileBasis { highLowClose, closeOnly };
enum class Period { week, month };

// Daily records beside the day number of each one's date (dayNumber), so that the passes
// over a history read its dates once.
struct DatedRecords {
    DatedRecords() = default;
    // Reads the dates of `records`. Implicit, so that a plain history serves where dated
    // records are wanted.
    DatedRecords(std::vector<PriceRecord> records);  // NOLINT(google-explicit-constructor)
    // Records whose day numbers a reader has found already, ascending as `days`.
    DatedRecords(std::vector<PriceRecord> records, std::vector<int64_t> days);

    std::vector<PriceRecord> records;
    std::vector<int64_t> days;
};

// Sets each record's flag to its place among the trading days of its calendar week, Monday
// to Sunday: "1" on the first.
void setWeekFlags(DatedRecords& daily);
void setWeekFlags(std::vector<PriceRecord>& daily);

// One record per calendar week or month: dated by its last trading day with a price (any of
// the three, whatever the basis uses), with
// the highest high, the lowest low and the last close (for FileBasis::closeOnly the highest
// and lowest close). A missing high or low takes the day's close.
std::vector<PriceRecord> periodRecords(const DatedRecords& daily, Period period, FileBasis basis);

// The zig-zag of the day path: the first day's close, then every extreme from which the price
// turned back by at least 1 %, dated on the day it was first reached, then the extreme still
// in progress and the last day's close. Every record has high = low = close.
std::vector<PriceRecord> swingRecords(const DatedRecords& daily, FileBasis basis);

// The six derived files, index 0 for TRH001.DAT, made in one pass over the days.
using DerivedFiles = std::array<std::vector<PriceRecord>, kDerivedFileCount>;
DerivedFiles deriveFiles(const DatedRecords& daily);

}  // namespace dji
