#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace dji {

// Record lengths of the two layouts: the daily file carries a weekday flag byte after the
// date, the derived files do not.
inline constexpr int kDailyRecordLength = 18;
inline constexpr int kDerivedRecordLength = 17;
inline constexpr const char* kDailyFileName = "TRNDHIST.DAT";

using PriceBytes = std::array<uint8_t, 3>;

// One record as the program's record buffer holds it: the fields undecoded.
struct PriceRecord {
    std::array<char, 8> date{};  // "YYYYMMDD"
    char flag = '1';             // derived files read as "1"
    PriceBytes high{};
    PriceBytes low{};
    PriceBytes close{};

    std::string dateText() const { return std::string(date.data(), date.size()); }
};

// Unsigned 24-bit big-endian price, in hundredths of an index point.
inline constexpr uint32_t decodePrice(const PriceBytes& b) {
    return (uint32_t{b[0]} << 16) | (uint32_t{b[1]} << 8) | uint32_t{b[2]};
}
inline constexpr PriceBytes encodePrice(uint32_t hundredths) {
    return {static_cast<uint8_t>(hundredths >> 16), static_cast<uint8_t>(hundredths >> 8),
            static_cast<uint8_t>(hundredths)};
}
inline constexpr uint32_t kMaxPrice = 0xFFFFFF;

// The record layout of a file: the daily layout for TRNDHIST.DAT, the derived otherwise.
int recordLengthFor(std::string_view fileName);

// A record of the daily file is laid out as a PriceRecord; a derived one as it, less the flag.
static_assert(sizeof(PriceRecord) == kDailyRecordLength && offsetof(PriceRecord, flag) == 8 &&
              offsetof(PriceRecord, high) == 9 && offsetof(PriceRecord, close) == 15);

// Field positions in the raw bytes of one record. A walk parses every record it reads: the
// bytes are copied as a few wide moves (a copy of each field apart makes a run of narrow
// stores that the copies which follow wait for).
inline PriceRecord parseRecord(const uint8_t* bytes, int recordLength) {
    PriceRecord record;
    auto* const fields = reinterpret_cast<unsigned char*>(&record);
    if (recordLength == kDailyRecordLength) {
        std::memcpy(fields, bytes, sizeof record);
    } else {
        std::memcpy(fields, bytes, offsetof(PriceRecord, flag));
        std::memcpy(fields + offsetof(PriceRecord, high), bytes + offsetof(PriceRecord, flag),
                    sizeof record - offsetof(PriceRecord, high));
    }
    return record;
}

// The raw bytes of one record in the given layout (the flag is left out of derived records),
// written to the `recordLength` bytes at `out`.
void formatRecord(const PriceRecord& record, int recordLength, char* out);
std::string formatRecord(const PriceRecord& record, int recordLength);

}  // namespace dji
