// The printer interpreter: what each emulation makes of the program's sequences and of text.
#include "interpreter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "print_support.h"
#include "support/settings_codes.h"

namespace dji {
namespace {

using test::interpret;

constexpr double kSlack = 1e-9;
constexpr char kEsc = 27;

std::string esc(std::string_view rest) { return kEsc + std::string(rest); }
std::string bytes(std::initializer_list<uint8_t> list) {
    return std::string(list.begin(), list.end());
}

// `count` lines "X" ended by CR LF.
std::string lines(int count) {
    std::string text;
    for (int i = 0; i < count; ++i) text += "X\r\n";
    return text;
}

std::string describe(const std::vector<StreamWarning>& warnings) {
    std::string text;
    for (const StreamWarning& warning : warnings) {
        text += std::to_string(warning.offset) + ": " + warning.text + "\n";
    }
    return text;
}

// Every sequence the program sends, for every emulation and density, is carried out without
// a warning: the lines step by the density's pitch, the columns by condensed type, the type
// keeps its height, and the reset ends nothing.
TEST(ProgramSequences, SetTheLinePitchCondensedTypeAndAPageWithoutWarnings) {
    for (const int16_t kind : test::kPrinterKinds) {
        for (const int16_t density : test::kDensities) {
            SCOPED_TRACE("printerKind " + std::to_string(kind) + ", " + std::to_string(density) +
                         " lines per inch");
            const std::string text = "AB\r\n\r\n" + std::string(131, '-') + "C\r\n\f";
            const auto printed = interpret(
                test::initSequence(kind, density) + text + printerResetCommand(test::printer(kind)),
                test::emulationOf(kind));
            EXPECT_EQ(describe(printed.warnings), "");
            ASSERT_EQ(printed.sheets.size(), 1u);
            const std::vector<PrintedChar>& chars = printed.sheets[0].chars;
            ASSERT_EQ(chars.size(), 134u);
            const double pitch = test::linePitch(kind, density);
            const double column = test::columnPitch(kind);
            EXPECT_NEAR(chars[0].y, 0, kSlack);
            EXPECT_NEAR(chars[2].y, 2 * pitch, kSlack);
            EXPECT_NEAR(chars[0].x, kPrintableLeft, kSlack);
            EXPECT_NEAR(chars[1].x, kPrintableLeft + column, kSlack);
            // Column 132, the last price position, fits inside the right margin.
            EXPECT_EQ(chars.back().code, 'C');
            EXPECT_NEAR(chars.back().x, kPrintableLeft + 131 * column, kSlack);
            EXPECT_NEAR(chars.back().y, 2 * pitch, kSlack);
            for (const PrintedChar& c : chars) {
                EXPECT_NEAR(c.width, column, kSlack);
                EXPECT_NEAR(c.height, 1.0 / 6, kSlack);
            }
        }
    }
}

TEST(ProgramSequences, NameTheirEmulation) {
    for (const int16_t kind : test::kPrinterKinds) {
        for (const int16_t density : test::kDensities) {
            EXPECT_EQ(recogniseEmulation(test::initSequence(kind, density)),
                      test::emulationOf(kind))
                << "printerKind " << kind << " at " << density;
        }
    }
    for (const std::string& stream : {std::string(), std::string("DJI"), esc("@"),
                                      esc("@") + esc("C") + bytes({0, 11}), esc("["), esc("e")}) {
        EXPECT_EQ(recogniseEmulation(stream), std::nullopt) << stream;
    }
}

// ESC 3 n counts in each printer's own unit; the IBM's unit is what ESC [ \ set.
TEST(LineSpacing, IsCountedInThePrintersOwnUnits) {
    struct Row {
        Emulation emulation;
        std::string setup;
        double spacing;
    };
    const std::vector<Row> rows{
        {Emulation::epson24, esc("3") + bytes({18}), 18.0 / 180},
        {Emulation::epson24, esc("+") + bytes({18}), 18.0 / 360},
        {Emulation::epson9, esc("3") + bytes({18}), 18.0 / 216},
        {Emulation::ibm, esc("3") + bytes({18}), 18.0 / 216},
        {Emulation::ibm, esc("[\\") + bytes({4, 0, 0, 0, 0, 180}) + esc("3") + bytes({18}),
         18.0 / 180},
        {Emulation::ibm, esc("[\\") + bytes({4, 0, 0, 0, 0, 216}) + esc("3") + bytes({18}),
         18.0 / 216},
        {Emulation::epson24, "", 1.0 / 6},
        {Emulation::hp, esc("E") + esc("&l3C"), 3.0 / 48},
        {Emulation::hp, esc("E") + esc("&l2.6666C"), 2.6666 / 48},
    };
    for (const Row& row : rows) {
        const auto printed = interpret(row.setup + "A\r\nB", row.emulation);
        SCOPED_TRACE(row.setup);
        EXPECT_TRUE(printed.warnings.empty()) << describe(printed.warnings);
        ASSERT_EQ(printed.sheets.size(), 1u);
        ASSERT_EQ(printed.sheets[0].chars.size(), 2u);
        const auto& chars = printed.sheets[0].chars;
        EXPECT_NEAR(chars[1].y - chars[0].y, row.spacing, kSlack);
    }
}

// Where a page ends: at its length on tractor paper, so the next line runs onto the next
// sheet; before the perforation when a skip is set; at the text length on HP.
TEST(PageLength, EndsTheSheetWhereThePrinterWould) {
    struct Row {
        std::string name;
        Emulation emulation;
        std::string setup;
        size_t linesPerSheet;
        double firstLine;  // top of the first line of each sheet
    };
    const std::vector<Row> rows{
        {"Epson 11 inches", Emulation::epson24, esc("C") + bytes({0, 11}), 66, 0},
        {"Epson 4 inches", Emulation::epson24, esc("C") + bytes({0, 4}), 24, 0},
        {"Epson 10 lines", Emulation::epson9, esc("C") + bytes({10}), 10, 0},
        {"Epson skip 6 lines", Emulation::epson24, esc("N") + bytes({6}), 60, 0},
        {"Epson skip cancelled", Emulation::epson24, esc("N") + bytes({6}) + esc("O"), 66, 0},
        {"IBM 11 inches", Emulation::ibm, esc("C") + bytes({0, 11}), 66, 0},
        {"HP from power-on", Emulation::hp, "", 60, 0.5},
        {"HP without perforation skip", Emulation::hp, esc("&l0L"), 63, 0.5},
        {"HP top margin 0", Emulation::hp, esc("&l0E"), 63, 0},
        {"HP 66 lines of text", Emulation::hp, esc("&l0E") + esc("&l66F"), 66, 0},
        {"HP combined", Emulation::hp, esc("&l0e66F"), 66, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const auto printed = interpret(
            row.setup + lines(2 * static_cast<int>(row.linesPerSheet) + 1), row.emulation);
        EXPECT_TRUE(printed.warnings.empty()) << describe(printed.warnings);
        ASSERT_EQ(printed.sheets.size(), 3u);
        for (size_t sheet = 0; sheet < 3; ++sheet) {
            const auto& chars = printed.sheets[sheet].chars;
            ASSERT_EQ(chars.size(), sheet < 2 ? row.linesPerSheet : 1u) << "sheet " << sheet;
            EXPECT_NEAR(chars.front().y, row.firstLine, kSlack) << "sheet " << sheet;
        }
    }
}

// A line feed that leaves the page part-way through a line keeps that part on the next
// sheet, as tractor paper moves on.
TEST(PageLength, ALineFeedPastTheEndRunsOntoTheNextSheet) {
    // Pages of 1 inch at 36/216 inch: the seventh line starts 1/6 inch into sheet 2.
    const auto printed =
        interpret(esc("C") + bytes({0, 1}) + esc("3") + bytes({36}) + lines(7), Emulation::epson9);
    ASSERT_EQ(printed.sheets.size(), 2u);
    EXPECT_EQ(printed.sheets[0].chars.size(), 6u);
    EXPECT_NEAR(printed.sheets[1].chars[0].y, 0, kSlack);
    const auto uneven =
        interpret(esc("C") + bytes({0, 1}) + esc("3") + bytes({40}) + lines(7), Emulation::epson9);
    ASSERT_EQ(uneven.sheets.size(), 2u);
    EXPECT_EQ(uneven.sheets[0].chars.size(), 6u);  // 5 * 40/216 < 1 <= 6 * 40/216
    EXPECT_NEAR(uneven.sheets[1].chars[0].y, 6 * 40.0 / 216 - 1, kSlack);
}

// A form feed ejects a sheet, an empty one too; the end of the stream ejects the last sheet
// only when it holds something, so a trailing form feed makes no empty page. An HP reset
// ejects a page with text on it; an Epson reset moves no paper.
TEST(Sheets, EndAtFormFeedsAndAtTheEndOfTheStream) {
    struct Row {
        Emulation emulation;
        std::string stream;
        std::vector<size_t> charsPerSheet;
    };
    const std::vector<Row> rows{
        {Emulation::epson24, "", {}},
        {Emulation::epson24, "\r\n\r\n", {}},
        {Emulation::epson24, "  \r\n", {}},
        {Emulation::epson24, "A", {1}},
        {Emulation::epson24, "A\f", {1}},
        {Emulation::epson24, "A\f\f", {1, 0}},
        {Emulation::epson24, "\f", {0}},
        {Emulation::epson24, "A\fBC", {1, 2}},
        {Emulation::epson24, "A" + esc("@") + "B\f" + esc("@"), {2}},
        {Emulation::ibm, "A\fB\f", {1, 1}},
        {Emulation::hp, esc("E") + "A\f" + esc("E"), {1}},
        {Emulation::hp, esc("E") + "A" + esc("E") + "B" + esc("E"), {1, 1}},
        {Emulation::hp, esc("E") + esc("E") + "A", {1}},
    };
    for (const Row& row : rows) {
        const auto printed = interpret(row.stream, row.emulation);
        std::vector<size_t> counts;
        for (const Sheet& sheet : printed.sheets) counts.push_back(sheet.chars.size());
        EXPECT_EQ(counts, row.charsPerSheet) << row.stream;
    }
}

// Overprinting a line again and again, with CR or with line feeds that do not move the
// paper, leaves the sheet as one printing of it leaves it: a sheet keeps what can be seen,
// so a long stream of overprints holds no more than the sheet shows.
TEST(Sheets, KeepOneCharacterOfACodePerCellHoweverOftenItIsOverprinted) {
    struct Row {
        const char* what;
        Emulation emulation;
        std::string setUp;
        std::string line;
    };
    const std::vector<Row> rows{
        {"Epson, carriage returns", Emulation::epson24, "", "AB\xdb\xfe\r"},
        {"Epson, line feeds of no spacing", Emulation::epson24, esc("3") + bytes({0}), "AB\xdb\n"},
        {"IBM, two codes in one cell", Emulation::ibm, "", "A\rB\r"},
        {"HP, carriage returns", Emulation::hp, esc("E"), "AB\x16\r"},
        {"HP, line feeds of a hundred-millionth of a line", Emulation::hp,
         esc("E") + esc("&l0.00000001C"), "AB\x16\r\n"},
    };
    constexpr int kOverprints = 100'000;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        const auto once = interpret(row.setUp + row.line + "\f", row.emulation);
        std::string stream = row.setUp;
        for (int i = 0; i < kOverprints; ++i) stream += row.line;
        const auto overprinted = interpret(stream + "\f", row.emulation);
        ASSERT_EQ(once.sheets.size(), 1u);
        ASSERT_EQ(overprinted.sheets.size(), 1u);
        const std::vector<PrintedChar>& chars = overprinted.sheets[0].chars;
        ASSERT_EQ(chars.size(), once.sheets[0].chars.size());
        for (size_t i = 0; i < chars.size(); ++i) {
            EXPECT_EQ(chars[i].code, once.sheets[0].chars[i].code);
            EXPECT_NEAR(chars[i].x, once.sheets[0].chars[i].x, kSlack);
            EXPECT_NEAR(chars[i].y, once.sheets[0].chars[i].y, kSlack);
        }
    }
}

// A stream of page ejects makes at most a thousand empty sheets in a row: the printer stops
// at the byte that would eject one more, and says where. A sheet with text begins the count
// again.
TEST(Sheets, AThousandEmptyOnesInARowStopThePrinter) {
    const std::string thousand(kMostEmptySheetsInRow, '\f');
    struct Row {
        Emulation emulation;
        std::string stream;
        size_t sheets;
        std::optional<size_t> stop;
    };
    const std::vector<Row> rows{
        {Emulation::epson24, thousand, 1000, std::nullopt},
        {Emulation::epson24, thousand + "\fA\f", 1000, 1000},
        {Emulation::ibm, std::string(100'000, '\f'), 1000, 1000},
        {Emulation::epson24, "A\f" + thousand + "B\f" + thousand, 2002, std::nullopt},
        // Line feeds past the end of the text length eject empty pages too.
        {Emulation::hp, esc("&l1F") + std::string(2000, '\n'), 1000, 1000 + 5},
    };
    for (const Row& row : rows) {
        test::CollectedSheets printed;
        EXPECT_EQ(test::interpretBytes(row.stream, row.emulation, printed), row.stop);
        EXPECT_EQ(printed.sheets.size(), row.sheets);
    }
}

// An Epson line feed and form feed return the carriage; the Proprinter's line feed and the
// HP's line and form feeds keep the column.
TEST(Carriage, ReturnsWhereThePrinterReturnsIt) {
    struct Row {
        Emulation emulation;
        std::string stream;
        size_t cColumn;
    };
    const std::vector<Row> rows{
        {Emulation::epson24, "AB\nC", 0}, {Emulation::epson9, "AB\fC", 0},
        {Emulation::ibm, "AB\nC", 2},     {Emulation::ibm, "AB\fC", 0},
        {Emulation::hp, "AB\nC", 2},      {Emulation::hp, "AB\fC", 2},
        {Emulation::hp, "AB\rC", 0},
    };
    for (const Row& row : rows) {
        const auto printed = interpret(row.stream, row.emulation);
        ASSERT_FALSE(printed.sheets.empty());
        const PrintedChar& c = printed.sheets.back().chars.back();
        EXPECT_NEAR(c.x, kPrintableLeft + static_cast<double>(row.cColumn) * 0.1, kSlack)
            << row.stream;
    }
}

// Margins are columns of the pitch they were set at; text that reaches the right margin of a
// dot-matrix printer goes on on the next line, on HP it is lost with one warning.
TEST(Margins, KeepTextBetweenThem) {
    struct Row {
        std::string name;
        Emulation emulation;
        std::string stream;
        std::vector<std::string> text;  // columns from the leftmost print position
        double columnPitch;
        size_t warnings;
    };
    const std::string alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    const std::vector<Row> rows{
        {"Epson left 3, right 8",
         Emulation::epson24,
         esc("l") + bytes({3}) + esc("Q") + bytes({8}) + "\rABCDEFG",
         {"   ABCDE", "   FG"},
         0.1,
         0},
        {"Epson condensed left 5",
         Emulation::epson9,
         "\x0f" + esc("l") + bytes({5}) + "\rAB",
         {"     AB"},
         21.0 / 360,
         0},
        {"Epson margin set at pica",
         Emulation::epson24,
         esc("l") + bytes({4}) + "\x0f\rA",
         {"    A"},
         0.1,
         0},
        {"IBM columns from 1, 0 keeps",
         Emulation::ibm,
         esc("X") + bytes({3, 6}) + esc("X") + bytes({0, 8}) + "\rABCDEFGH",
         {"  ABCDEF", "  GH"},
         0.1,
         0},
        {"Epson right margin past the line",
         Emulation::epson24,
         esc("Q") + bytes({81}) + alphabet + alphabet + alphabet + alphabet,
         {alphabet + alphabet + alphabet + alphabet.substr(0, 2), alphabet.substr(2)},
         0.1,
         1},
        {"HP 80 columns of pica",
         Emulation::hp,
         esc("E") + esc("&l0E") + alphabet + alphabet + alphabet + alphabet + "\r\nZ",
         {alphabet + alphabet + alphabet + alphabet.substr(0, 2), "Z"},
         0.1,
         1},
        {"HP margins cleared",
         Emulation::hp,
         esc("E") + esc("9") + esc("&l0E") + "AB",
         {"AB"},
         0.1,
         0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const auto printed = interpret(row.stream, row.emulation);
        EXPECT_EQ(printed.warnings.size(), row.warnings) << describe(printed.warnings);
        ASSERT_EQ(printed.sheets.size(), 1u);
        EXPECT_EQ(test::sheetText(printed.sheets[0], row.columnPitch), row.text);
    }
}

// Bytes outside printable ASCII print as code page 437 on every printer, with one warning
// when the printer's own table was never switched to the PC one. HP prints the PC-8 symbols
// of control codes it has no use for, such as the bar 22.
TEST(CharacterTable, WarnsWhenThePcTableWasNotSelected) {
    struct Row {
        Emulation emulation;
        std::string stream;
        std::string printed;
        std::vector<size_t> warningOffsets;
    };
    const std::string box = bytes({205, 196});
    const std::vector<Row> rows{
        {Emulation::epson24, esc("@") + box + box, box + box, {2}},
        {Emulation::epson24, esc("@") + esc("t1") + box, box, {}},
        {Emulation::epson9, esc("t") + bytes({1}) + box, box, {}},
        {Emulation::epson24, esc("t1") + esc("t0") + "A" + box, "A" + box, {7}},
        {Emulation::ibm, box, box, {}},
        {Emulation::hp, esc("E") + box, box, {2}},
        {Emulation::hp, esc("E") + esc("(10U") + box + bytes({22}), box + bytes({22}), {}},
        {Emulation::hp, esc("(10U") + esc("(8U") + box, box, {9}},
        {Emulation::epson24, esc("t1") + "A" + bytes({22}) + "B", "AB", {4}},
    };
    for (const Row& row : rows) {
        const auto printed = interpret(row.stream, row.emulation);
        ASSERT_EQ(printed.sheets.size(), 1u) << row.stream;
        std::string codes;
        for (const PrintedChar& c : printed.sheets[0].chars) codes += static_cast<char>(c.code);
        EXPECT_EQ(codes, row.printed) << row.stream;
        std::vector<size_t> offsets;
        for (const StreamWarning& warning : printed.warnings) offsets.push_back(warning.offset);
        EXPECT_EQ(offsets, row.warningOffsets) << row.stream << "\n" << describe(printed.warnings);
    }
}

// A sequence the printer cannot carry out is named with its offset, and what follows prints;
// sequences with a count of data bytes are skipped whole.
TEST(Warnings, NameTheOffsetAndTheRestStillPrints) {
    struct Row {
        Emulation emulation;
        std::string stream;
        std::string printed;
        std::string warnings;
    };
    const std::vector<Row> rows{
        {Emulation::epson24, "AB" + esc("z") + "CD", "ABCD", "2: unknown sequence ESC z\n"},
        {Emulation::epson9, "A" + esc("+") + "B", "AB", "1: unknown sequence ESC +\n"},
        {Emulation::epson24, "A\aB", "AB", "1: unknown control code 0x07\n"},
        {Emulation::ibm, "A" + esc("@") + "B", "AB", "1: unknown sequence ESC @\n"},
        {Emulation::ibm, "A" + esc("[K") + bytes({2, 0}) + "xyB", "AB",
         "1: unknown sequence ESC [ K of 2 bytes\n"},
        {Emulation::ibm, esc("[\\") + bytes({4, 0, 0, 0, 0, 100}) + "A", "A",
         "0: ESC [ \\ 100: not 180 or 216 units, ignored\n"},
        {Emulation::epson24, esc("C") + bytes({0, 23}) + "A", "A",
         "0: ESC C 0 23: not 1 to 22 inches, ignored\n"},
        {Emulation::epson24, esc("Q") + bytes({200}) + "A", "A",
         "0: ESC Q 200: margins outside the line or without a column between them, ignored\n"},
        {Emulation::epson24, esc("t") + bytes({9}) + "A", "A",
         "0: ESC t 0x09: no such character table, ignored\n"},
        {Emulation::hp, "A" + esc("&l5X") + "B", "AB", "1: unknown sequence ESC &l5X\n"},
        {Emulation::hp, "A" + esc("*b3W") + "xyzB", "AB", "1: unknown sequence ESC *b3W\n"},
        {Emulation::hp, "A" + esc("&l0l2Q") + "B", "AB", "1: unknown sequence ESC &l2Q\n"},
        {Emulation::hp, "A" + esc("&l1") + "\rB", "AB", "1: unfinished sequence ESC &l1\n"},
        {Emulation::hp, esc("&l200C") + "A", "A",
         "0: ESC &l200C: not 0 to 126 48ths of an inch, ignored\n"},
        {Emulation::hp, "A" + esc("=") + "B", "AB", "1: unknown sequence ESC =\n"},
        {Emulation::hp, "A" + esc("&l" + std::string(30, '1') + "C") + "B", "AB",
         "1: ESC &l" + std::string(24, '1') + "C: not 0 to 126 48ths of an inch, ignored\n"},
    };
    for (const Row& row : rows) {
        const auto printed = interpret(row.stream, row.emulation);
        ASSERT_EQ(printed.sheets.size(), 1u) << row.stream;
        std::string codes;
        for (const PrintedChar& c : printed.sheets[0].chars) codes += static_cast<char>(c.code);
        EXPECT_EQ(codes, row.printed) << row.stream;
        EXPECT_EQ(describe(printed.warnings), row.warnings) << row.stream;
    }
}

// Line counts too large for any page are refused even at a line spacing of 0, where their
// product with the spacing would be no number at all.
TEST(Warnings, UnboundedLineCountsLeaveThePageAsItWas) {
    const std::string huge(30, '6');
    const auto printed =
        interpret(esc("&l0C") + esc("&l" + huge + "e" + huge + "F") + "A\n\nB", Emulation::hp);
    EXPECT_EQ(describe(printed.warnings),
              "5: ESC &l" + huge.substr(0, 24) +
                  "E: not a whole number of lines within the page, ignored\n"
                  "5: ESC &l" +
                  huge.substr(0, 24) + "F: not a whole number of lines within the page, ignored\n");
    ASSERT_EQ(printed.sheets.size(), 1u);
    for (const PrintedChar& c : printed.sheets[0].chars) EXPECT_EQ(c.y, 0.5);
}

// A stream cut anywhere in the program's sequences prints what came before it and names the
// sequence it was cut in.
TEST(CutStreams, EndWithAWarningInsideTheSequence) {
    for (const int16_t kind : test::kPrinterKinds) {
        const std::string stream =
            test::initSequence(kind, 18) + "A\r\n\f" + printerResetCommand(test::printer(kind));
        for (size_t cut = 0; cut <= stream.size(); ++cut) {
            SCOPED_TRACE("printerKind " + std::to_string(kind) + " cut at " + std::to_string(cut));
            const auto printed = interpret(stream.substr(0, cut), test::emulationOf(kind));
            for (const StreamWarning& warning : printed.warnings) {
                EXPECT_LT(warning.offset, cut);
                EXPECT_NE(warning.text.find("the stream ends inside ESC"), std::string::npos)
                    << warning.text;
            }
            EXPECT_LE(printed.warnings.size(), 1u);
            EXPECT_EQ(printed.sheets.size(), cut > stream.find('A') ? 1u : 0u);
        }
    }
}

// The stream is read a block at a time: a sequence, or the data a sequence skips, that the
// end of a block cuts prints as it does whole, and a warning names its offset in the whole
// stream. NUL bytes, which print nothing, move it there.
TEST(CutStreams, ASequenceAcrossTheEndOfAReadBlockPrintsAsAWholeOne) {
    const auto sameChars = [](const Sheet& a, const Sheet& b) {
        return std::ranges::equal(a.chars, b.chars, [](const PrintedChar& p, const PrintedChar& q) {
            return p.code == q.code && p.x == q.x && p.y == q.y && p.width == q.width &&
                   p.height == q.height;
        });
    };
    struct Row {
        Emulation emulation;
        std::string stream;
    };
    const Row rows[] = {
        {Emulation::epson24, test::initSequence(1, 18) + "A\r\n" + esc("3") + bytes({90}) +
                                 esc("l") + bytes({3}) + esc("z") + "B\r\n\f"},
        {Emulation::hp, test::initSequence(5, 8) + "A\r\n" + esc("*b3W") + "xyz" + esc("&l12C") +
                            esc("&k9Z") + "B\r\n\f"},
    };
    for (const Row& row : rows) {
        const test::CollectedSheets whole = interpret(row.stream, row.emulation);
        ASSERT_EQ(whole.sheets.size(), 1u);
        ASSERT_FALSE(whole.warnings.empty());
        for (size_t cut = 0; cut <= row.stream.size(); ++cut) {
            SCOPED_TRACE("cut at " + std::to_string(cut) + " of " +
                         std::to_string(row.stream.size()));
            const size_t moved = StreamReader::kBlockSize - cut;
            const test::CollectedSheets split =
                interpret(std::string(moved, '\0') + row.stream, row.emulation);
            ASSERT_EQ(split.sheets.size(), 1u);
            EXPECT_TRUE(sameChars(split.sheets[0], whole.sheets[0]));
            std::vector<StreamWarning> expected = whole.warnings;
            for (StreamWarning& warning : expected) warning.offset += moved;
            EXPECT_EQ(describe(split.warnings), describe(expected));
        }
    }
}

// A small deterministic generator, so that a failure repeats.
uint64_t nextRandom(uint64_t& state) {
    uint64_t z = (state += 0x9E3779B97F4A7C15u);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9u;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBu;
    return z ^ (z >> 31);
}

// Noise, and noise rich in escapes and digits, gives finite cells of positive size.
TEST(RandomStreams, PrintFiniteCells) {
    uint64_t state = 1;
    const std::string favoured = "\x1b\x1b\x1b\r\n\f&l(s[\\0123456789.+-CEFLHVWUN@3Qlt";
    for (int round = 0; round < 200; ++round) {
        std::string stream;
        for (int i = 0; i < 3000; ++i) {
            const uint64_t r = nextRandom(state);
            stream +=
                round % 2 == 0 ? static_cast<char>(r & 0xFF) : favoured[(r >> 8) % favoured.size()];
        }
        for (const Emulation emulation :
             {Emulation::epson24, Emulation::epson9, Emulation::ibm, Emulation::hp}) {
            const auto printed = interpret(stream, emulation);
            for (const Sheet& sheet : printed.sheets) {
                for (const PrintedChar& c : sheet.chars) {
                    ASSERT_TRUE(std::isfinite(c.x) && std::isfinite(c.y)) << round;
                    ASSERT_GT(c.width, 0) << round;
                    ASSERT_GT(c.height, 0) << round;
                }
            }
        }
    }
}

}  // namespace
}  // namespace dji
