// The PDF written without cairo: what it holds, that qpdf finds it sound, and that poppler
// draws its pages as it draws cairo's.
#include "plain_pdf.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>

#include "commands.h"
#include "ink.h"
#include "print_support.h"
#include "render.h"
#include "support/succeeded.h"
#include "support/temp_dir.h"

namespace dji {
namespace {

using test::TempDir;

constexpr double kCondensed = 21.0 / 360;
constexpr double kCell = 1.0 / 6;

PrintedChar at(double x, double y, uint8_t code) { return {x, y, kCondensed, kCell, code}; }

std::string plainPdf(const std::vector<Sheet>& sheets) {
    std::ostringstream out;
    PlainPdf pdf(out);
    for (const Sheet& sheet : sheets) pdf.add(sheet);
    pdf.end();
    return out.str();
}

size_t count(const std::string& text, const std::string& what) {
    size_t found = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) {
        ++found;
    }
    return found;
}

// A line of 60 single-line characters is one rectangle; the characters of a word are one
// string, its parentheses escaped; a letter Courier lacks is its glyph's rectangles.
TEST(PlainPdf, MergesRunsAndEscapesText) {
    Sheet sheet;
    for (int column = 0; column < 60; ++column) {
        sheet.chars.push_back(at(1 + column * kCondensed, 1, 196));
    }
    const std::string word = "(A\\B)";
    for (size_t i = 0; i < word.size(); ++i) {
        sheet.chars.push_back(
            at(1 + static_cast<double>(i) * kCondensed, 2, static_cast<uint8_t>(word[i])));
    }
    sheet.chars.push_back(at(1, 3, 'Z'));
    std::vector<InkRect> line;
    appendShape(at(1, 1, 196), line);
    const std::string pdf = plainPdf({sheet});
    EXPECT_EQ(count(pdf, " re\n"), line.size());
    EXPECT_EQ(count(pdf, ")Tj\n"), 2u);
    EXPECT_NE(pdf.find("(\\(A\\\\B\\))Tj\n"), std::string::npos) << pdf;
    EXPECT_NE(pdf.find("(Z)Tj\n"), std::string::npos) << pdf;

    std::vector<InkRect> alpha;
    appendShape(at(1, 1, 224), alpha);
    const std::string greek = plainPdf({{{at(1, 1, 224)}}});
    EXPECT_EQ(count(greek, " re\n"), alpha.size());
    EXPECT_EQ(count(greek, "Tj"), 0u);
    EXPECT_EQ(plainPdf({}), "");
}

// pdftoppm's picture of page `page` of `pdf` at `dpi`, in gray.
test::Picture rendered(const std::filesystem::path& pdf, int page, int dpi) {
    const std::string out = (pdf.parent_path() / (pdf.stem().string() + "-page")).string();
    const std::string command = "pdftoppm -gray -png -singlefile -r " + std::to_string(dpi) +
                                " -f " + std::to_string(page) + " -l " + std::to_string(page) +
                                " '" + pdf.string() + "' '" + out + "'";
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
    return test::readPicture(out + ".png");
}

// The share of pixels of two pictures of one size that differ by more than a quarter of the
// gray scale.
double differing(const test::Picture& a, const test::Picture& b) {
    EXPECT_EQ(a.width, b.width);
    EXPECT_EQ(a.height, b.height);
    if (a.gray.size() != b.gray.size()) return 1;
    size_t differ = 0;
    for (size_t i = 0; i < a.gray.size(); ++i) differ += std::abs(a.gray[i] - b.gray[i]) > 64;
    return static_cast<double>(differ) / static_cast<double>(a.gray.size());
}

// Sheets as both writers write them, in `dir` as cairo.pdf and plain.pdf.
void writeBoth(const TempDir& dir, const std::vector<Sheet>& sheets) {
    for (const bool plain : {false, true}) {
        const auto writer =
            plain ? makePlainPdfWriter(dir / "plain.pdf") : makePdfWriter(dir / "cairo.pdf");
        for (const Sheet& sheet : sheets) writer->add(sheet);
        EXPECT_TRUE(test::succeeded(writer->finish()));
    }
}

// Two years of the sample's daily chart at 30 lines per inch on every printer, the first and
// last sheets at 100 dpi: qpdf finds the file sound; the chart's shapes are drawn as cairo
// draws them but for a few edge pixels that anti-aliasing shades otherwise (cairo writes its
// lengths rounded to 1/256 point; measured 0.004 to 0.008 % of the pixels), and the pages
// with their text differ by its font, Courier for DejaVu Sans Mono (about 1.5 %).
TEST(PlainPdf, IsSoundAndDrawsTheSheetsAsCairo) {
    TempDir dir;
    std::ostringstream out;
    std::ostringstream err;
    ASSERT_EQ(sampleCommand(dir.path(), out, err), 0) << err.str();
    for (const int16_t kind : test::kPrinterKinds) {
        SCOPED_TRACE("printer kind " + std::to_string(kind));
        const std::string stream =
            test::printChart(dir.path(), {"D", 1, kind, 30, 19870101, 19881231});
        const std::vector<Sheet> sheets = test::interpret(stream, test::emulationOf(kind)).sheets;
        ASSERT_GE(sheets.size(), 2u);
        writeBoth(dir, sheets);
        EXPECT_EQ(test::pdfPageCount(dir / "plain.pdf"), static_cast<int>(sheets.size()));
        const std::string check = "qpdf --check '" + (dir / "plain.pdf").string() + "' >/dev/null";
        EXPECT_EQ(std::system(check.c_str()), 0) << check;
        for (const int page : {1, static_cast<int>(sheets.size())}) {
            const double text = differing(rendered(dir / "cairo.pdf", page, 100),
                                          rendered(dir / "plain.pdf", page, 100));
            EXPECT_LT(text, 0.02) << "page " << page;
        }

        std::vector<Sheet> shapes = sheets;
        for (Sheet& sheet : shapes) {
            std::erase_if(sheet.chars, [](const PrintedChar& c) { return !drawnAsShape(c.code); });
        }
        writeBoth(dir, shapes);
        for (const int page : {1, static_cast<int>(sheets.size())}) {
            const double chart = differing(rendered(dir / "cairo.pdf", page, 100),
                                           rendered(dir / "plain.pdf", page, 100));
            EXPECT_LT(chart, 0.0001) << "page " << page;
        }
    }
}

}  // namespace
}  // namespace dji
