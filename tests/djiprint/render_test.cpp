// Pictures of sheets: PNG pages read back pixel by pixel, PDF pages counted.
#include "render.h"

#include <gtest/gtest.h>

#include "plain_pdf.h"
#include "print_support.h"
#include "support/succeeded.h"
#include "support/temp_dir.h"

namespace dji {
namespace {

using test::readPicture;
using test::TempDir;

constexpr int kDpi = 100;
constexpr double kCondensed = 21.0 / 360;
constexpr double kCell = 1.0 / 6;

PrintedChar at(double x, double y, uint8_t code, double width = kCondensed) {
    return {x, y, width, kCell, code};
}

// Draws one sheet and returns its page. The file is complete only after finish(), and it is read
// into memory while the temporary directory still exists.
test::Picture drawn(const Sheet& sheet, int dpi = kDpi) {
    TempDir dir;
    const auto writer = makePngWriter(dir / "png", dpi);
    writer->add(sheet);
    EXPECT_TRUE(test::succeeded(writer->finish()));
    return readPicture(dir / "png/0001.png");
}

TEST(PngSheets, AreLetterPagesAtTheResolutionOnWhitePaper) {
    for (const int dpi : {100, 150}) {
        const test::Picture picture = drawn({}, dpi);
        // 8.5 inches in whole numbers: 850 by 1100 pixels at 100 dpi, 1275 by 1650 at 150. ASSERT
        // in the loop below stops at the first pixel that isn't white, where EXPECT could report
        // hundreds of thousands.
        EXPECT_EQ(picture.width, 17 * dpi / 2);
        EXPECT_EQ(picture.height, 11 * dpi);
        for (const uint8_t level : picture.gray) ASSERT_EQ(level, 255);
    }
}

// A block fills its cell and nothing beyond it: an inch-wide cell of 219 from (2, 3).
TEST(PngSheets, BlocksFillTheirCell) {
    // The points lie 0.02 inch, two pixels, off the edges, because an edge pixel may be partly
    // covered. The cell's bottom falls at pixel 316.67, so rows 314 and 318 are looked at and the
    // gray row 316 is not.
    const test::Picture picture = drawn({{at(2, 3, 219, 1.0)}});
    EXPECT_EQ(picture.atInches(2.02, 3.02, kDpi), 0);
    EXPECT_EQ(picture.atInches(2.98, 3 + kCell - 0.02, kDpi), 0);
    EXPECT_EQ(picture.atInches(1.98, 3.05, kDpi), 255);
    EXPECT_EQ(picture.atInches(3.02, 3.05, kDpi), 255);
    EXPECT_EQ(picture.atInches(2.5, 3 + kCell + 0.02, kDpi), 255);
}

// Neighbouring line characters make one stroke without seams, though their cells end between
// pixels; and text lands in its cell.
TEST(PngSheets, LineCharactersJoinAndTextStaysInItsCell) {
    Sheet sheet;
    // At 300 dpi a condensed cell is 17.5 pixels wide, so every second boundary splits a pixel.
    // Characters painted one by one with anti-aliasing could leave a lighter column there.
    for (int column = 0; column < 60; ++column) {
        sheet.chars.push_back(at(1 + column * kCondensed, 1, 196));
    }
    sheet.chars.push_back(at(5, 5, 'H', 0.1));
    const int dpi = 300;
    const test::Picture picture = drawn(sheet, dpi);
    // Row 7 of the 16 rows of the cell: a stroke 3 pixels tall at 300 dpi.
    const int strokeRow = static_cast<int>((1 + 7.5 / 16 * kCell) * dpi);
    // The line runs from pixel 300 to 1350; the pixels at its two ends are left out.
    for (int x = dpi + 1; x < static_cast<int>((1 + 60 * kCondensed) * dpi) - 1; ++x) {
        ASSERT_LT(picture.at(x, strokeRow), 16) << "x " << x;
    }
    int ink = 0;
    for (int y = 0; y < picture.height; ++y) {
        for (int x = 0; x < picture.width; ++x) {
            // The line lies above 2 inches and is skipped, so whatever ink remains must be the
            // letter's, within about 1500 to 1530 across and 1500 to 1550 down.
            if (picture.at(x, y) == 255 || y < 2 * dpi) continue;
            ++ink;
            EXPECT_GE(x, 5 * dpi);
            EXPECT_LE(x, static_cast<int>(5.1 * dpi));
            EXPECT_GE(y, 5 * dpi);
            EXPECT_LE(y, static_cast<int>((5 + kCell) * dpi));
        }
    }
    // Without this, a letter that was never drawn would pass, as the loop would have had nothing
    // to check.
    EXPECT_GT(ink, 100);
}

TEST(PngSheets, AreNumberedFromOne) {
    TempDir dir;
    // Neither "new" nor "sheets" exists yet; the writer has to make both.
    const auto writer = makePngWriter(dir / "new/sheets", kDpi);
    for (int i = 0; i < 3; ++i) writer->add({{at(1, 1, 'A')}});
    EXPECT_TRUE(test::succeeded(writer->finish()));
    EXPECT_EQ(test::fileNames(dir / "new/sheets"),
              (std::vector<std::string>{"0001.png", "0002.png", "0003.png"}));
}

// The PDF writers: cairo's and the plain one.
using PdfMaker = std::unique_ptr<SheetWriter> (*)(const std::filesystem::path&);
constexpr PdfMaker kPdfMakers[] = {makePdfWriter, makePlainPdfWriter};

TEST(PdfSheets, OnePagePerSheetAndNoFileWithoutOne) {
    TempDir dir;
    for (const int sheets : {0, 1, 4}) {
        for (const PdfMaker make : kPdfMakers) {
            const std::filesystem::path path = dir / (std::to_string(sheets) + ".pdf");
            // Both writers use the same path in turn, so each count is taken right after its own
            // writer has finished.
            const auto writer = make(path);
            for (int i = 0; i < sheets; ++i) writer->add({{at(1, 1, 'A'), at(1, 2, 205)}});
            EXPECT_TRUE(test::succeeded(writer->finish()));
            if (sheets == 0) {
                EXPECT_FALSE(std::filesystem::exists(path));
            } else {
                EXPECT_EQ(test::pdfPageCount(path), sheets);
            }
        }
    }
}

TEST(Writers, NameTheFileTheyCannotWrite) {
    TempDir dir;
    test::writeFile(dir / "plain", "not a directory");
    for (const PdfMaker make : kPdfMakers) {
        // The PDF's folder doesn't exist, and the writer is expected to fail, not to create it.
        // Sheets can still be added; the failure is told by finish().
        const auto pdf = make(dir / "missing/chart.pdf");
        pdf->add({{at(1, 1, 'A')}});
        pdf->add({{at(1, 1, 'A')}});
        const Expected<void, std::string> pdfFinished = pdf->finish();
        // error() may be read only when there is one, so the test stops here if finish()
        // succeeded.
        ASSERT_FALSE(pdfFinished);
        EXPECT_NE(pdfFinished.error().find(dir.path() + "missing/chart.pdf"), std::string::npos);
    }
    // A missing folder would be no obstacle here, as the PNG writer creates its own. A regular
    // file in the place of the parent folder is.
    const auto png = makePngWriter(dir / "plain/sheets", kDpi);
    png->add({{at(1, 1, 'A')}});
    const Expected<void, std::string> pngFinished = png->finish();
    ASSERT_FALSE(pngFinished);
    EXPECT_NE(pngFinished.error().find(dir.path() + "plain/sheets"), std::string::npos);
}

}  // namespace
}  // namespace dji
