/*
 * Checks reading of fixed-length records by 1-based number, against files whose bytes can be
 * recomputed from record number and offset. The fixture writes such a file into a temporary
 * directory, a test opens it, and the record buffer is compared with the recomputed bytes after
 * hits and misses alike. That works because a miss leaves the buffer of the last good read in
 * place and only raises the end-of-file flag. Further tests cover block edges, a file that shrinks
 * while open, refused opens, and descriptor ownership across moves.
 */
#include "pc/record_file.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <climits>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "support/special_files.h"
#include "support/temp_dir.h"

namespace dji {
namespace {

constexpr int kLength = 18;

// Byte j of record n (1-based): distinct enough that a misplaced record shows.
uint8_t recordByte(int n, int j) { return static_cast<uint8_t>(n * 31 + j * 7 + n / 256); }

// Copies the buffer out by pointer range, so the result does not change when a later read refills
// it.
std::vector<uint8_t> recordBytes(const RecordFile& file) {
    return {file.record(), file.record() + file.recordLength()};
}

// Record 1 begins 31, 38, 45: n * 31 plus 7 for each further byte, reduced to eight bits.
std::vector<uint8_t> expectedRecord(int n) {
    std::vector<uint8_t> bytes;
    for (int j = 0; j < kLength; ++j) bytes.push_back(recordByte(n, j));
    return bytes;
}

// The listing counts the descriptor that reads the directory too. Two calls share that extra one,
// so only differences between counts mean anything.
int openDescriptors() {
    const std::filesystem::directory_iterator entries("/proc/self/fd");
    return static_cast<int>(std::distance(begin(entries), end(entries)));
}

class RecordFileTest : public testing::Test {
protected:
    // A file of `records` whole records and `extra` bytes of a record cut short.
    std::string write(int records, int extra = 0) {
        // The name is fixed, so a second call within a test replaces the first file.
        const std::string path = dir_.path() + "PRICES.DAT";
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        // One extra round writes the cut-off record: write(100, 5) gives 100 * 18 + 5 = 1,805
        // bytes, and write(0, 17) a lone fragment.
        for (int n = 1; n <= records + (extra > 0 ? 1 : 0); ++n) {
            const int bytes = n <= records ? kLength : extra;
            for (int j = 0; j < bytes; ++j) out.put(static_cast<char>(recordByte(n, j)));
        }
        // The stream is flushed and closed on leaving this scope, so the caller opens a complete
        // file and no descriptor lingers.
        return path;
    }

    test::TempDir dir_;
};

TEST_F(RecordFileTest, TrailingPartOfARecordIsPastTheEnd) {
    RecordFile file;
    ASSERT_TRUE(file.open(write(100, 5), kLength));
    EXPECT_TRUE(file.isOpen());
    EXPECT_EQ(file.recordLength(), kLength);
    EXPECT_FALSE(file.eof());

    ASSERT_TRUE(file.read(100));
    EXPECT_EQ(recordBytes(file), expectedRecord(100));
    EXPECT_FALSE(file.eof());

    EXPECT_FALSE(file.read(101));
    EXPECT_TRUE(file.eof());
    EXPECT_EQ(recordBytes(file), expectedRecord(100)) << "a miss keeps the buffer";

    ASSERT_TRUE(file.read(1));
    EXPECT_FALSE(file.eof()) << "a good read clears the flag";
    EXPECT_EQ(recordBytes(file), expectedRecord(1));
}

TEST_F(RecordFileTest, RecordNumbersOutsideTheFileMiss) {
    RecordFile file;
    ASSERT_TRUE(file.open(write(10), kLength));
    // 11 is the first number past the end. At the extremes a byte offset such as (number - 1) * 18
    // does not fit in 32 bits.
    for (int32_t number : {0, -1, 11, 12, 10001, INT32_MIN, INT32_MAX}) {
        // A good read first clears the flag and loads record 5, so the checks below cannot pass on
        // what the previous number left.
        ASSERT_TRUE(file.read(5));
        EXPECT_FALSE(file.read(number)) << number;
        EXPECT_TRUE(file.eof()) << number;
        EXPECT_EQ(recordBytes(file), expectedRecord(5)) << number;
        EXPECT_FALSE(file.read(number)) << "a read after a miss misses again: " << number;
        EXPECT_TRUE(file.eof()) << number;
    }
    // Misses count as reads too: one hit and two misses for each of seven numbers, 21 in all.
    EXPECT_EQ(file.readCount(), 7 * 3);
}

TEST_F(RecordFileTest, WalksAcrossBlocksInBothDirections) {
    constexpr int kRecords = 10000;  // 180,000 bytes: several blocks
    RecordFile file;
    ASSERT_TRUE(file.open(write(kRecords), kLength));
    for (int n = 1; n <= kRecords; ++n) {
        ASSERT_TRUE(file.read(n)) << n;
        ASSERT_EQ(recordBytes(file), expectedRecord(n)) << n;
    }
    for (int n = kRecords; n >= 1; n -= 7) {
        ASSERT_TRUE(file.read(n)) << n;
        ASSERT_EQ(recordBytes(file), expectedRecord(n)) << n;
    }
    // With 3,640 records to a block, 3640 ends the first block, 3641 starts the second and 7281
    // the third.
    for (int n : {1, 9999, 3641, 3640, 3639, 10000, 7281, 2}) {  // around block edges
        ASSERT_TRUE(file.read(n)) << n;
        ASSERT_EQ(recordBytes(file), expectedRecord(n)) << n;
    }
    EXPECT_FALSE(file.read(kRecords + 1));
    // The walk down visits 10000, 9993 and so on to 4, which is 1,429 reads; with 10,000 up, 8
    // jumps and the miss that makes 11,438.
    EXPECT_EQ(file.readCount(), kRecords + (kRecords + 6) / 7 + 8 + 1);
}

// A file cut short after it was opened still gives every record left in it, and misses the
// first one that is gone, inside a block as at its edge.
TEST_F(RecordFileTest, FileCutShortAfterOpenMissesFromTheCut) {
    constexpr int kRecords = 10000;
    constexpr int kLeft = 5000;  // inside the second block of 3,640 records
    RecordFile file;
    const std::string path = write(kRecords);
    ASSERT_TRUE(file.open(path, kLength));
    ASSERT_TRUE(file.read(1));
    // Leaves 90,005 bytes: 5,000 whole records and five bytes of record 5001, which must count as
    // gone.
    std::filesystem::resize_file(path, kLeft * kLength + 5);
    for (const int n : {3641, kLeft, 2, kLeft - 1}) {
        ASSERT_TRUE(file.read(n)) << n;
        EXPECT_EQ(recordBytes(file), expectedRecord(n)) << n;
    }
    // 5001 shares its block with records that survive, while 7281 and 10000 lie in a block that is
    // gone entirely.
    for (const int n : {kLeft + 1, kRecords, 7281}) {
        EXPECT_FALSE(file.read(n)) << n;
        EXPECT_TRUE(file.eof()) << n;
        EXPECT_EQ(recordBytes(file), expectedRecord(kLeft - 1)) << "a miss keeps the buffer";
    }
}

TEST_F(RecordFileTest, EmptyOrClosedFilesHaveNoRecords) {
    RecordFile file;
    EXPECT_FALSE(file.isOpen());
    EXPECT_FALSE(file.read(1));
    EXPECT_TRUE(file.eof());

    // Seventeen bytes is one short of a record, so the file has content but nothing to read.
    ASSERT_TRUE(file.open(write(0, 17), kLength));
    EXPECT_FALSE(file.eof()) << "open starts afresh";
    EXPECT_EQ(file.readCount(), 0);
    EXPECT_FALSE(file.read(1));
    EXPECT_TRUE(file.eof());

    file.close();
    EXPECT_FALSE(file.isOpen());
    EXPECT_FALSE(file.read(1));
}

TEST_F(RecordFileTest, OpenFailuresSayWhy) {
    struct Row {
        std::string path;
        int recordLength;
        int error;
        bool notRegular;
    };
    // The last row writes a valid file while the table is built, which leaves the zero record
    // length as the sole cause of EINVAL.
    const Row rows[] = {
        {dir_.path() + "MISSING.DAT", kLength, ENOENT, false},
        {dir_.path(), kLength, EISDIR, true},
        {write(3), 0, EINVAL, false},
    };
    for (const Row& row : rows) {
        RecordFile file;
        const Expected<void, OpenError> opened = file.open(row.path, row.recordLength);
        ASSERT_FALSE(opened) << row.path;
        EXPECT_EQ(opened.error().error, row.error) << row.path;
        EXPECT_EQ(opened.error().notRegular, row.notRegular) << row.path;
        EXPECT_FALSE(file.isOpen()) << row.path;
    }
}

// A path that holds no regular file is refused at once, a FIFO without a writer too, which
// a plain open would wait on for ever.
TEST_F(RecordFileTest, OpensRegularFilesOnlyAndWaitsOnNothingElse) {
    const test::HangGuard guard;
    for (const test::SpecialFile kind : test::kSpecialFiles) {
        SCOPED_TRACE(test::nameOf(kind));
        const std::string path = dir_.path() + test::nameOf(kind);
        test::makeSpecialFile(path, kind);
        RecordFile file;
        const Expected<void, OpenError> opened = file.open(path, kLength);
        ASSERT_FALSE(opened);
        EXPECT_TRUE(opened.error().notRegular);
        EXPECT_FALSE(file.isOpen());
    }
    // The same directory still yields a readable regular file after the refusals.
    RecordFile file;
    ASSERT_TRUE(file.open(write(3), kLength));
    EXPECT_TRUE(file.read(3));
}

TEST_F(RecordFileTest, MovesCarryTheOpenFile) {
    // Taken before anything is opened, as the baseline for both counts below.
    const int before = openDescriptors();
    const std::string path = write(20);
    {
        RecordFile first;
        ASSERT_TRUE(first.open(path, kLength));
        ASSERT_TRUE(first.read(3));

        RecordFile second(std::move(first));
        EXPECT_FALSE(first.isOpen());  // a moved-from file is closed
        EXPECT_TRUE(second.isOpen());
        EXPECT_EQ(recordBytes(second), expectedRecord(3));
        EXPECT_EQ(second.readCount(), 1);
        ASSERT_TRUE(second.read(20));
        EXPECT_EQ(recordBytes(second), expectedRecord(20));

        RecordFile third;
        // Opening the same path again gives third a descriptor of its own, which the move
        // assignment has to release rather than overwrite.
        ASSERT_TRUE(third.open(path, kLength));
        third = std::move(second);  // closes the file third had open
        EXPECT_FALSE(second.isOpen());
        ASSERT_TRUE(third.read(7));
        EXPECT_EQ(recordBytes(third), expectedRecord(7));
        // Two files were open before the assignment; one descriptor remains, held by third, since
        // first and second have given theirs up.
        EXPECT_EQ(openDescriptors(), before + 1);

        // A moved-from file can be opened again.
        ASSERT_TRUE(first.open(path, kLength));
        ASSERT_TRUE(first.read(2));
        EXPECT_EQ(recordBytes(first), expectedRecord(2));
    }
    // Leaving the block destroyed all three objects, with first and third open and second empty.
    EXPECT_EQ(openDescriptors(), before) << "every descriptor closed";
}

}  // namespace
}  // namespace dji
