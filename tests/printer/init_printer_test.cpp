/*
 * Checks, byte for byte, the commands that prepare a printer for a line density and the command
 * that resets it. hexCommands turns a numeric printer code into a PrinterKind, asks
 * printerInitCommands for the list and passes each entry through hex, so a mismatch shows byte
 * pairs instead of control characters. Sample lists are compared whole, then the entries that
 * depend on density are picked out by their place in the list.
 */
#include "printer/init_printer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/settings_codes.h"

namespace dji {
namespace {

std::string hex(const std::string& bytes) {
    static const char* digits = "0123456789ABCDEF";
    std::string out;
    // The unsigned type keeps c >> 4 between 0 and 15; where char is signed, D8 would turn
    // negative and index before the table.
    for (unsigned char c : bytes) {
        if (!out.empty()) out += ' ';
        out += digits[c >> 4];
        out += digits[c & 15];
    }
    return out;
}

std::vector<std::string> hexCommands(int16_t printerKind, int16_t linesPerInch) {
    std::vector<std::string> out;
    for (const std::string& command :
         printerInitCommands(test::printer(printerKind), linesPerInch)) {
        out.push_back(hex(command));
    }
    return out;
}

TEST(InitPrinter, FullSequences) {
    struct Row {
        int16_t kind;
        int16_t lpi;
        std::vector<std::string> commands;
    };
    const std::vector<Row> rows{
        {1,
         30,
         {"1B 40", "1B 2B 0C", "1B 43 00 0B", "0F", "1B 6C 00", "1B 51 88", "1B 4F", "1B 74 31"}},
        {2,
         8,
         {"1B 40", "1B 33 1B", "1B 43 00 0B", "0F", "1B 6C 00", "1B 51 88", "1B 4F", "1B 74 31"}},
        {3,
         6,
         {"1B 5B 5C 04 00 00 00 00 D8", "1B 33 24", "1B 43 00 0B", "0F", "1B 58 00 88", "1B 4F"}},
        {5,
         18,
         {"1B 45", "1B 26 6C 32 2E 36 36 36 36 43", "1B 26 6C 30 4C", "1B 26 6C 30 45",
          "1B 26 6C 31 39 38 46", "1B 39", "1B 28 31 30 55", "1B 28 73 31 30 56",
          "1B 28 73 31 36 2E 36 37 48"}},
        {4, 30, {}},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(hexCommands(row.kind, row.lpi), row.commands)
            << "printerKind " << row.kind << " at " << row.lpi << " lines per inch";
    }
}

TEST(InitPrinter, PitchParameterPerDensity) {
    struct Row {
        int16_t lpi;
        const char* epson24;
        const char* per216;
        const char* hpVmi;
        const char* hpLength;
    };
    // The pitch is an inch divided by the density, in 360ths, 216ths or 48ths of an inch. At 30
    // lines that gives 360 / 30 = 12 (0C), 216 / 30 = 7.2, sent as 7, and 48 / 30 = 1.6; at 18
    // lines, 48 / 18 is cut to 2.6666. The page length is 11 inches of lines: 11 * 18 = 198.
    const Row rows[] = {
        {6, "1B 2B 3C", "1B 33 24", "8", "66"},   {8, "1B 2B 2D", "1B 33 1B", "6", "88"},
        {12, "1B 2B 1E", "1B 33 12", "4", "132"}, {18, "1B 2B 14", "1B 33 0C", "2.6666", "198"},
        {24, "1B 2B 0F", "1B 33 09", "2", "264"}, {30, "1B 2B 0C", "1B 33 07", "1.6", "330"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.lpi);
        EXPECT_EQ(hexCommands(1, row.lpi)[1], row.epson24);
        EXPECT_EQ(hexCommands(2, row.lpi)[1], row.per216);
        EXPECT_EQ(hexCommands(3, row.lpi)[1], row.per216);
        const std::vector<std::string> hp = printerInitCommands(PrinterKind::hp, row.lpi);
        EXPECT_EQ(hp[1], "\x1b&l" + std::string(row.hpVmi) + "C");
        EXPECT_EQ(hp[4], "\x1b&l" + std::string(row.hpLength) + "F");
    }
}

TEST(InitPrinter, HpWithoutKnownDensitySendsOnlyTheFixedCommands) {
    // At density 7 the four commands that start with 1B 26 6C drop out; the other five keep their
    // order.
    EXPECT_EQ(hexCommands(5, 7),
              (std::vector<std::string>{"1B 45", "1B 39", "1B 28 31 30 55", "1B 28 73 31 30 56",
                                        "1B 28 73 31 36 2E 36 37 48"}));
}

TEST(InitPrinter, ResetByEmulation) {
    EXPECT_EQ(hex(printerResetCommand(PrinterKind::epson24)), "1B 40");
    EXPECT_EQ(hex(printerResetCommand(PrinterKind::epson9)), "1B 40");
    EXPECT_EQ(printerResetCommand(PrinterKind::ibm), "");
    EXPECT_EQ(hex(printerResetCommand(PrinterKind::hp)), "1B 45");
    EXPECT_EQ(printerResetCommand(test::printer(4)), "");
}

}  // namespace
}  // namespace dji
