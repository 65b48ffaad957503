#include "store/price_record.h"

#include <algorithm>
#include <cstring>

namespace dji {

namespace {

constexpr int kDateLength = 8;

}  // namespace

int recordLengthFor(std::string_view fileName) {
    return fileName == kDailyFileName ? kDailyRecordLength : kDerivedRecordLength;
}

PriceRecord parseRecord(const uint8_t* bytes, int recordLength) {
    const bool daily = recordLength == kDailyRecordLength;
    PriceRecord record;
    std::copy_n(bytes, kDateLength, record.date.begin());
    record.flag = daily ? static_cast<char>(bytes[kDateLength]) : '1';
    const uint8_t* prices = bytes + kDateLength + (daily ? 1 : 0);
    std::copy_n(prices, 3, record.high.begin());
    std::copy_n(prices + 3, 3, record.low.begin());
    std::copy_n(prices + 6, 3, record.close.begin());
    return record;
}

void formatRecord(const PriceRecord& record, int recordLength, char* out) {
    // Copies of known sizes, which the compiler makes a few moves: an import writes millions.
    std::memcpy(out, record.date.data(), record.date.size());
    out += record.date.size();
    if (recordLength == kDailyRecordLength) *out++ = record.flag;
    for (const PriceBytes* price : {&record.high, &record.low, &record.close}) {
        std::memcpy(out, price->data(), price->size());
        out += price->size();
    }
}

std::string formatRecord(const PriceRecord& record, int recordLength) {
    std::string bytes(static_cast<size_t>(recordLength), '\0');
    formatRecord(record, recordLength, bytes.data());
    return bytes;
}

}  // namespace dji
