/*
 * Checks what the chart screen shows by drawing it on the test machine's VGA and reading back
 * palette, pixels and text cells. A drawing test gets a rig for a chosen density, puts settings,
 * scale and columns into its run, and only then draws, since the frame is built from that run. One
 * frame mode loads just the palette, while the other draws grid, price labels, title and date
 * labels; the progress readout is a separate call that writes over the title line. Title text and
 * index file names are also tested directly, without drawing.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "screen/screen_page.h"
#include "screen/screen_parts.h"
#include "screen_fixture.h"
#include "support/codes.h"

namespace dji {
namespace {

using test::screenMachine;
using test::textAt;

// A page scale whose labels are at most five digits, clear of the grid at x = 40.
void setScale(ChartRun& run, float ratio, float offset = 0) {
    run.scale.scaleRatio = ratio;
    // Prices are held in hundredths, so this base of 61913 appears as the label 619 when the
    // offset is 0.
    run.scale.scaleBase = 61913;
    run.scale.scaleOffset = offset;
}

// Switches the run to the blue mode before drawing and leaves it there. Scale, settings and
// columns must be set beforehand, because nothing is redrawn when they change later.
void drawFullFrame(test::ScreenRig& rig) {
    rig.run.frameMode = FrameMode::blue;
    rig.frame();
}

// The mode is not set here, so the test relies on the rig starting in red. A stored column, a
// filled rectangle and a line of text are in place first, so that clearing or drawing by the frame
// would change the plane.
TEST(ScreenFrameTest, RedLoadsOnlyThePalette) {
    auto test = screenMachine(6);
    ChartRun& run = test->run;
    Vga& vga = test->machine.vga;
    setScale(run, 1.001f);
    test::storeColumn(run, 5, 19950602, 100000, 90000, 95000);
    vga.fillRect(100, 100, 200, 150, 3);
    vga.print("LEFT ON SCREEN", false);
    // Copied before the frame call, because the plane is compared with its own earlier contents.
    const std::vector<uint8_t> before(vga.plane().begin(), vga.plane().end());

    test->frame();
    EXPECT_EQ(std::vector<uint8_t>(vga.plane().begin(), vga.plane().end()), before);
    // Starts from the default palette and replaces four entries, so the comparison also proves
    // that the other twelve keep their defaults.
    std::array<Dac, 16> expected = Vga::defaultPalette();
    expected[0] = {0, 0, 26};
    expected[9] = {0, 0, 63};
    expected[15] = {44, 44, 44};
    expected[7] = {63, 63, 63};
    EXPECT_EQ(vga.palette(), expected);
}

// With vgaOk off, neither mode may touch palette or plane, and the progress readout must stay
// silent too. The stored column makes sure there would be a date and a bar to show.
TEST(ScreenFrameTest, WithoutVgaNothingIsDrawn) {
    for (const FrameMode mode : {FrameMode::red, FrameMode::blue}) {
        auto test = screenMachine(6);
        ChartRun& run = test->run;
        run.vgaOk = false;
        run.frameMode = mode;
        setScale(run, 1.001f);
        test::storeColumn(run, 5, 19950602, 100000, 90000, 95000);
        test->frame();
        test->progress();
        EXPECT_EQ(test->machine.vga.palette(), Vga::defaultPalette()) << static_cast<int>(mode);
        EXPECT_TRUE(test::planeIsBlank(test->machine.vga)) << static_cast<int>(mode);
    }
}

// The dot pattern repeats from x = 40, and its period and offsets depend on the density. No column
// is stored, so no bar can cover a dot.
TEST(ScreenFrameTest, GridDotsByDensity) {
    struct Row {
        int16_t linesPerInch;
        int period;
        std::vector<int> offsets;
        int dotsPerLine;
    };
    // A grid line spans the 600 pixels from x = 40 to 639. At 12 lines per inch that is seven full
    // periods of 80 with ten dots each, plus a half period holding offsets 2, 9, 18, 27 and 34,
    // which gives 75.
    const Row rows[] = {
        {6, 10, {6}, 60},
        {8, 7, {5}, 85},
        {12, 80, {2, 9, 18, 27, 34, 42, 49, 58, 67, 74}, 75},
        {18, 48, {2, 10, 17, 26, 34, 41}, 75},
        {24, 8, {3}, 75},
        {30, 8, {3}, 75},
    };
    for (const Row& row : rows) {
        auto test = screenMachine(row.linesPerInch);
        setScale(test->run, 1.001f);
        drawFullFrame(*test);
        const Vga& vga = test->machine.vga;
        int gridPixels = 0;
        for (int y = 0; y < Vga::kHeight; ++y) {
            for (int x = 0; x < Vga::kWidth; ++x) gridPixels += vga.pixel(x, y) == 9;
        }
        // Colour 9 is counted over the whole screen. Together with the pixel check of the ten
        // lines below, this proves that the colour appears nowhere else.
        EXPECT_EQ(gridPixels, 10 * row.dotsPerLine) << row.linesPerInch << " lines per inch";
        // Ten lines, 48 pixels apart, from y = 27 to 459. The spacing equals three text rows of 16
        // pixels, so each line runs through a row that carries a price label.
        for (int y = 27; y <= 459; y += 48) {
            for (int x = 40; x < Vga::kWidth; ++x) {
                const int offset = (x - 40) % row.period;
                const bool dot =
                    std::find(row.offsets.begin(), row.offsets.end(), offset) != row.offsets.end();
                ASSERT_EQ(vga.pixel(x, y), dot ? 9 : 0)
                    << row.linesPerInch << " lines per inch, x " << x << ", y " << y;
            }
        }
    }
}

TEST(ScreenFrameTest, NoGridNorDateLabelsForAnUnofferedDensity) {
    auto test = screenMachine(6);
    ChartRun& run = test->run;
    test::storeColumn(run, 5, 19950602, 100000, 90000, 95000);
    // Changed after the rig is built, so the page geometry is still that of 6 lines per inch.
    // Column 5 has a date, so a blank label cell comes from the density and not from an empty
    // column.
    run.settings.linesPerInch = 10;
    setScale(run, 1.001f);
    drawFullFrame(*test);
    const Vga& vga = test->machine.vga;
    for (int x = 0; x < Vga::kWidth; ++x) ASSERT_NE(vga.pixel(x, 27), 9) << x;
    EXPECT_EQ(textAt(vga, 30, 6, 9), std::string(9, ' '));
    EXPECT_EQ(textAt(vga, 1, 1, 5), "     ");  // the title is still there
    EXPECT_EQ(textAt(vga, 1, 6, 5), "DAILY");
}

TEST(ScreenFrameTest, PriceLabelsEveryThirdRow) {
    const float ratio = 1.0201f;  // a pixel is about 1 %
    // One unit of offset shifts the scale by one factor of the ratio, which is two pixels. The
    // offset of -300 pushes the prices down until the bottom label is the single digit 2, which
    // tests short labels.
    for (const float offset : {0.0f, 10.0f, -300.0f}) {
        auto test = screenMachine(6);
        setScale(test->run, ratio, offset);
        drawFullFrame(*test);
        const Vga& vga = test->machine.vga;
        // The ratio covers two pixels, so its square root is the step of one pixel, here about
        // 1.01.
        const long double s = std::sqrt(ratio);
        for (int row = 2; row <= 29; ++row) {
            if (row % 3 != 2) {
                EXPECT_EQ(textAt(vga, row, 1, 1), " ") << "offset " << offset << ", row " << row;
                continue;
            }
            // Row 29 has exponent 0 at offset 0, giving 619.13, and 619 after adding a half and
            // cutting. Row 26 lies 48 pixels higher: 1.01 to the power 48 is about 1.612, giving
            // 998.
            const long double value =
                61913 * std::pow(s, 2.0L * offset + 464 - 16 * row) / 100 + 0.5L;
            const std::string digits = std::to_string(static_cast<long long>(value));
            EXPECT_EQ(textAt(vga, row, 1, static_cast<int>(digits.size())), digits)
                << "offset " << offset << ", row " << row;
            // Nothing follows the digits (the grid begins at text column 6).
            if (digits.size() < 5) {
                // Five digits fill text columns 1 to 5, which end at x = 39, so only shorter
                // labels leave a cell to check.
                EXPECT_EQ(textAt(vga, row, static_cast<int>(digits.size()) + 1, 1), " ") << row;
            }
        }
        if (offset == 0) {
            EXPECT_EQ(textAt(vga, 29, 1, 4), "619 ");
            EXPECT_EQ(textAt(vga, 26, 1, 4), "998 ");
        }
    }
}

TEST(ScreenFrameTest, TitleTexts) {
    struct Row {
        const char* chartKind;
        const char* barPeriod;
        int32_t priceBasis;
        const char* dataFileName;
        double reversalPercent;
        const char* title;
    };
    // A pixel of 0.4321 percent.
    const float ratio = 1.004321f * 1.004321f;
    // The period name is right-aligned to ten characters, so the QUARTERLY row reaches the full
    // 67. Unknown values drop only their own part: basis 9 with OTHER.DAT leaves both pairs of
    // dashes side by side, period X loses the words up to DJI, and an empty kind loses the ending
    // as well.
    const Row rows[] = {
        {"B", "Y", 1, "TRH003.DAT", 0,
         "    YEARLY BAR CHART OF DJI--HIGH LOW CLOSE USED--EACH PIXEL=0.432%"},
        {"B", "Q", 1, "TRH003.DAT", 0,
         " QUARTERLY BAR CHART OF DJI--HIGH LOW CLOSE USED--EACH PIXEL=0.432%"},
        {"B", "M", 2, "TRH004.DAT", 0,
         "   MONTHLY BAR CHART OF DJI--ONLY HIGH LOW USED--EACH PIXEL=0.432%"},
        {"B", "W", 3, "TRH001.DAT", 0,
         "    WEEKLY BAR CHART OF DJI--ONLY HIGH USED--EACH PIXEL=0.432%"},
        {"B", "D", 4, "TRNDHIST.DAT", 0,
         "     DAILY BAR CHART OF DJI--ONLY LOW USED--EACH PIXEL=0.432%"},
        {"P", "", 5, "TRH006.DAT", 5,
         "POINT & FIGURE CHART OF DJI--ONLY CLOSE USED--REVERSALS= 5.00%"},
        {"P", "", 1, "TRH005.DAT", 12.5,
         "POINT & FIGURE CHART OF DJI--HIGH LOW CLOSE USED--REVERSALS=12.50%"},
        {"P", "", 2, "TRNDHIST.DAT", 0.5,
         "POINT & FIGURE CHART OF DJI--ONLY HIGH LOW USED--REVERSALS= 0.50%"},
        {"B", "D", 9, "OTHER.DAT", 0, "     DAILY BAR CHART OF ----EACH PIXEL=0.432%"},
        {"B", "X", 1, "TRH002.DAT", 0, "DJI--HIGH LOW CLOSE USED--EACH PIXEL=0.432%"},
        {"B", "D", 0, "TRH0.DAT", 0, "     DAILY BAR CHART OF ----EACH PIXEL=0.432%"},
        {"", "", 1, "trndhist.dat", 0, "--HIGH LOW CLOSE USED"},
    };
    // One rig serves all rows, so the loop has to set every field the title depends on, or a value
    // from the previous row would leak in.
    auto test = screenMachine(6);
    ChartRun& run = test->run;
    for (const Row& row : rows) {
        ChartSettings& settings = run.settings;
        settings.chartKind = test::kind(row.chartKind);
        settings.barPeriod = test::period(row.barPeriod);
        settings.priceBasis = test::basis(row.priceBasis);
        settings.dataFileName = row.dataFileName;
        settings.reversalPercent = row.reversalPercent;
        setScale(run, ratio);
        EXPECT_EQ(screenTitle(run), row.title) << row.title;
        // The longest title stays clear of the progress readout at column 70.
        EXPECT_LE(screenTitle(run).size(), 67u) << row.title;
    }
}

// The whole name must match, including case and extension: a shortened, lower-case or unpadded
// name is refused.
TEST(ScreenFrameTest, EveryIndexFileIsTheDji) {
    for (const char* name : {"TRNDHIST.DAT", "TRH001.DAT", "TRH002.DAT", "TRH003.DAT", "TRH004.DAT",
                             "TRH005.DAT", "TRH006.DAT"}) {
        EXPECT_TRUE(isIndexFile(name)) << name;
    }
    for (const char* name : {"", "TRH0", "TRH1.DAT", "trndhist.dat", "TRNDHIST.DA"}) {
        EXPECT_FALSE(isIndexFile(name)) << name;
    }
}

TEST(ScreenFrameTest, TitleLineOnScreen) {
    auto test = screenMachine(12);
    ChartRun& run = test->run;
    run.settings.barPeriod = BarPeriod::month;
    run.settings.dataFileName = "TRH003.DAT";
    setScale(run, 1.004321f * 1.004321f);
    drawFullFrame(*test);
    const std::string title = "   MONTHLY BAR CHART OF DJI--HIGH LOW CLOSE USED--EACH PIXEL=0.432%";
    // Comparing all 80 cells also shows that the rest of the line is blank, as no progress readout
    // has been written.
    EXPECT_EQ(textAt(test->machine.vga, 1, 1, 80), title + std::string(80 - title.size(), ' '));
    // The first glyph of "MONTHLY" sits in text row 1, column 4: y 0 to 15, x 24 to 31.
    EXPECT_TRUE(test::cellShows(test->machine.vga, 1, 4, 'M'));
}

TEST(ScreenFrameTest, DateLabelsAtTheLastColumnLeftOfTheirTextColumn) {
    struct Row {
        int16_t linesPerInch;
        int slotOffsets[5];  // -1: past the page, no label
    };
    // Text column 22 starts 128 pixels right of the grid's left edge. At 6 lines per inch a chart
    // column is 10 pixels wide, so 12.8 is cut to offset 12. At 24 lines per inch the last label
    // would need offset 256, which is past the page although its slot is dated.
    const Row rows[] = {
        {6, {0, 12, 25, 38, 51}},    {8, {0, 18, 36, 54, 73}},    {12, {0, 25, 51, 76, 102}},
        {18, {0, 42, 85, 128, 170}}, {24, {0, 64, 128, 192, -1}}, {30, {0, 64, 128, 192, 256}},
    };
    const int columns[] = {6, 22, 38, 54, 70};
    for (const Row& row : rows) {
        auto test = screenMachine(row.linesPerInch);
        ChartRun& run = test->run;
        // Every slot dated, also those past the page, as an earlier chart may leave them.
        for (int32_t slot = 0; slot < ChartColumns::kSlots; ++slot) {
            // The date encodes the slot number, so a label tells exactly which slot it was read
            // from.
            run.columns.columnDate[slot] = 20000000 + slot;
        }
        setScale(run, 1.001f);
        drawFullFrame(*test);
        for (int i = 0; i < 5; ++i) {
            const std::string expected =
                row.slotOffsets[i] < 0
                    ? std::string(9, ' ')
                    : "\xDD" + std::to_string(20000000 + run.pageFirstColumn + row.slotOffsets[i]);
            EXPECT_EQ(textAt(test->machine.vga, 30, columns[i], 9), expected)
                << row.linesPerInch << " lines per inch, text column " << columns[i];
        }
    }
}

TEST(ScreenFrameTest, DateLabelsOfAPartlyFilledPage) {
    auto test = screenMachine(6);
    ChartRun& run = test->run;
    // The page starts at slot 5, so the labels fall on slots 5, 17, 30, 43 and 56. The last two
    // lie beyond slot 35, have no date and must stay blank. Dates such as 19950535 are no calendar
    // days; they only number the slots.
    for (int32_t slot = 5; slot <= 35; ++slot) {
        test::storeColumn(run, slot, 19950500 + slot, 100000, 90000, 95000);
    }
    setScale(run, 1.001f);
    drawFullFrame(*test);
    const Vga& vga = test->machine.vga;
    EXPECT_EQ(textAt(vga, 30, 6, 9),
              "\xDD"
              "19950505");
    EXPECT_EQ(textAt(vga, 30, 22, 9),
              "\xDD"
              "19950517");
    EXPECT_EQ(textAt(vga, 30, 38, 9),
              "\xDD"
              "19950530");
    EXPECT_EQ(textAt(vga, 30, 54, 9), std::string(9, ' '));
    EXPECT_EQ(textAt(vga, 30, 70, 9), std::string(9, ' '));
}

TEST(ScreenFrameTest, DateLabelAndReadoutFormatsByPeriod) {
    struct Row {
        const char* chartKind;
        const char* barPeriod;
        int32_t date;
        const char* label;    // after the tick
        const char* readout;  // from column 70, ten cells
    };
    // Yearly labels keep four digits of the date and quarterly or monthly ones six, padded to
    // eight so the width never varies. Kind X still gets a date label but no readout, so its ten
    // cells stay blank.
    const Row rows[] = {
        {"B", "Y", 19950000, "1995    ", " 1995     "},
        {"B", "Q", 19950900, "199509  ", " 199509   "},
        {"B", "M", 19950600, "199506  ", " 199506   "},
        {"B", "W", 19950602, "19950602", " 19950602 "},
        {"B", "D", 19950602, "19950602", " 19950602 "},
        {"P", "", 19950602, "19950602", " 19950602 "},
        {"X", "D", 19950602, "19950602", "          "},
    };
    for (const Row& row : rows) {
        auto test = screenMachine(6);
        ChartRun& run = test->run;
        run.settings.chartKind = test::kind(row.chartKind);
        run.settings.barPeriod = test::period(row.barPeriod);
        test::storeColumn(run, 5, row.date, 100000, 90000, 95000);
        setScale(run, 1.001f);
        drawFullFrame(*test);
        const Vga& vga = test->machine.vga;
        EXPECT_EQ(textAt(vga, 30, 6, 9), std::string("\xDD") + row.label) << row.date;

        // The readout is written over whatever the title line left at column 70.
        test->progress();
        EXPECT_EQ(textAt(vga, 1, 70, 10), row.readout) << row.chartKind << row.barPeriod;
        // Kind X writes no readout, so the cursor position is checked only for the other kinds.
        if (row.chartKind != std::string("X")) {
            EXPECT_EQ(vga.textRow(), 2) << "the readout ends its line";
            EXPECT_EQ(vga.textCol(), 1);
        }
    }
}

// No frame is drawn in between, so nothing clears the first readout. The second replaces it
// completely because both have the same width, and the eleventh cell shows that nothing spills
// past it.
TEST(ScreenFrameTest, ReadoutOverwritesThePreviousOne) {
    auto test = screenMachine(6);
    ChartRun& run = test->run;
    test::storeColumn(run, 5, 19950602, 100000, 90000, 95000);
    test->progress();
    test::storeColumn(run, 6, 19950605, 100000, 90000, 95000);
    test->progress();
    EXPECT_EQ(textAt(test->machine.vga, 1, 70, 11), " 19950605  ");
}

}  // namespace
}  // namespace dji
