/*
 * Checks how a price record is laid out in bytes and that it survives the trip both ways. The file
 * name selects a record length, the length tells parseRecord and formatRecord whether a flag byte
 * follows the date, and each price is three bytes, high byte first. The fixed byte arrays serve as
 * both input and expected output.
 */
#include "store/price_record.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace dji {
namespace {

// The match is exact: a lower-case name, a name one letter short and an empty name all get 17
// bytes.
TEST(PriceRecord, LayoutBelongsToTheFileName) {
    EXPECT_EQ(recordLengthFor("TRNDHIST.DAT"), 18);
    for (const char* name : {"TRH001.DAT", "TRH002.DAT", "TRH003.DAT", "TRH004.DAT", "TRH005.DAT",
                             "TRH006.DAT", "", "trndhist.dat", "TRNDHIST.DA"}) {
        EXPECT_EQ(recordLengthFor(name), 17) << name;
    }
}

TEST(PriceRecord, DailyLayoutCarriesTheFlagAfterTheDate) {
    const uint8_t bytes[18] = {'1',  '9',  '9',  '5',  '0',  '6',  '1',  '5',  '3',
                               0x04, 0x93, 0xE0, 0x00, 0x00, 0x01, 0xFF, 0xFF, 0xFF};
    // The high bytes 04 93 E0 give 4 * 65536 + 147 * 256 + 224 = 300000.
    const PriceRecord record = parseRecord(bytes, kDailyRecordLength);
    EXPECT_EQ(record.dateText(), "19950615");
    EXPECT_EQ(record.flag, '3');
    EXPECT_EQ(decodePrice(record.high), 300000u);
    EXPECT_EQ(decodePrice(record.low), 1u);
    EXPECT_EQ(decodePrice(record.close), kMaxPrice);
    EXPECT_EQ(formatRecord(record, kDailyRecordLength),
              std::string(reinterpret_cast<const char*>(bytes), sizeof bytes));
}

TEST(PriceRecord, DerivedLayoutHasNoFlagAndReadsAsOne) {
    const uint8_t bytes[17] = {'1',  '9',  '9',  '5',  '0',  '6',  '3',  '0', 0x04,
                               0x93, 0xE0, 0x00, 0x01, 0x00, 0x12, 0x34, 0x56};
    const PriceRecord record = parseRecord(bytes, kDerivedRecordLength);
    EXPECT_EQ(record.dateText(), "19950630");
    EXPECT_EQ(record.flag, '1');
    EXPECT_EQ(decodePrice(record.high), 300000u);
    EXPECT_EQ(decodePrice(record.low), 256u);
    EXPECT_EQ(decodePrice(record.close), 0x123456u);

    // The 17-byte layout has no place for a flag, so changing it must leave the written bytes as
    // they were.
    PriceRecord flagged = record;
    flagged.flag = '4';
    EXPECT_EQ(formatRecord(flagged, kDerivedRecordLength),
              std::string(reinterpret_cast<const char*>(bytes), sizeof bytes));
}

TEST(PriceRecord, EveryTwentyFourBitPriceSurvivesTheBytes) {
    for (uint32_t price = 0; price <= kMaxPrice; ++price) {
        const PriceBytes bytes = encodePrice(price);
        // The bytes are checked by separate arithmetic first, so matching mistakes in encoder and
        // decoder cannot cancel out.
        ASSERT_EQ(bytes[0] * 65536u + bytes[1] * 256u + bytes[2], price);
        ASSERT_EQ(decodePrice(bytes), price);
    }
}

}  // namespace
}  // namespace dji
