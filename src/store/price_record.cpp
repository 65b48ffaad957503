#include "store/price_record.h"

#include <cstring>

namespace dji {

int recordLengthFor(std::string_view fileName) {
    return fileName == kDailyFileName ? kDailyRecordLength : kDerivedRecordLength;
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
