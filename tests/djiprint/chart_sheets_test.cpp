// Whole printed charts of the program, run through the tool and read back from its pictures.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <sstream>

#include "chart/page_geometry.h"
#include "commands.h"
#include "frontends/headless/headless_host.h"
#include "host/key_script.h"
#include "host/printer_sink.h"
#include "print_support.h"
#include "shell/run_setup.h"
#include "support/price_fixture.h"
#include "support/settings_codes.h"
#include "support/succeeded.h"
#include "support/temp_dir.h"

namespace dji {
namespace {

using test::TempDir;

constexpr uint8_t kSingleLine = 196;
constexpr uint8_t kDoubleLine = 205;
constexpr double kCell = 1.0 / 6;
// Row 7 of the 16 rows of a cell is lit in both line characters.
constexpr double kStrokeCentre = 7.5 / 16 * kCell;

// The lines of each sheet the program printed: the stream without its initialisation and
// reset, cut at the form feeds and then at the line ends.
std::vector<std::vector<std::string>> printedSheets(const std::string& stream, int16_t kind,
                                                    int16_t density) {
    const std::string init = test::initSequence(kind, density);
    const std::string reset = printerResetCommand(test::printer(kind));
    EXPECT_TRUE(stream.starts_with(init) && stream.ends_with(reset));
    const std::string body = stream.substr(init.size(), stream.size() - init.size() - reset.size());
    std::vector<std::vector<std::string>> sheets;
    size_t start = 0;
    for (size_t end; (end = body.find('\f', start)) != std::string::npos; start = end + 1) {
        const std::string sheet = body.substr(start, end - start);
        std::vector<std::string> lines;
        size_t from = 0;
        for (size_t to; (to = sheet.find("\r\n", from)) != std::string::npos; from = to + 2) {
            lines.push_back(sheet.substr(from, to - from));
        }
        EXPECT_EQ(from, sheet.size()) << "text after the last line end of a sheet";
        sheets.push_back(std::move(lines));
    }
    EXPECT_EQ(start, body.size()) << "text after the last form feed";
    return sheets;
}

class EmulationSheets : public ::testing::TestWithParam<int16_t> {};

// For every density, a daily high-low chart of two pages: one PDF page and one PNG per
// printed sheet, and on every sheet the bar of the chart line n, in the columns the stream
// put it, lies on the pitch of the printer: ink where the line's stroke is, paper half a
// line below it.
TEST_P(EmulationSheets, RowsSitAtThePrintersPitch) {
    const int16_t kind = GetParam();
    constexpr int kDpi = 200;
    for (const int16_t density : test::kDensities) {
        SCOPED_TRACE(std::to_string(density) + " lines per inch");
        TempDir dir;
        const PageGeometry* geometry = pageGeometryFor(density);
        const int chartLines = geometry->pageLastColumn - geometry->pageFirstColumn + 1;
        std::vector<int32_t> dates = test::weekdayDates(19950102, 20051230);
        dates.resize(static_cast<size_t>(chartLines * 3 / 2));
        test::writePriceFile(dir.path(), kDailyFileName, test::dailyRecords(dates));
        const std::string stream = test::printChart(dir.path(), {"D", 2, kind, density, 0, 0});
        test::writeFile(dir / "chart.prn", stream);

        const test::Outcome run = test::djiprint(
            {"--pdf=" + (dir / "chart.pdf").string(), "--png=" + (dir / "png").string(),
             "--dpi=" + std::to_string(kDpi), (dir / "chart.prn").string()});
        ASSERT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(run.err, "");

        const auto sheets = printedSheets(stream, kind, density);
        ASSERT_EQ(sheets.size(), 2u);
        EXPECT_EQ(test::pdfPageCount(dir / "chart.pdf"), 2);
        const std::vector<std::string> pngs = test::fileNames(dir / "png");
        ASSERT_EQ(pngs, (std::vector<std::string>{"0001.png", "0002.png"}));

        const double pitch = test::linePitch(kind, density);
        const double column = test::columnPitch(kind);
        for (size_t s = 0; s < sheets.size(); ++s) {
            const test::Picture picture = test::readPicture(dir / "png" / pngs[s]);
            int bars = 0;
            for (size_t n = 0; n < sheets[s].size(); ++n) {
                const std::string& line = sheets[s][n];
                const size_t at = line.find_first_of(
                    std::string{static_cast<char>(kSingleLine), static_cast<char>(kDoubleLine)});
                if (at == std::string::npos) continue;
                ++bars;
                const double x = kPrintableLeft + (static_cast<double>(at) + 0.5) * column;
                const double y = static_cast<double>(n) * pitch + kStrokeCentre;
                ASSERT_LT(picture.atInches(x, y, kDpi), 64)
                    << "sheet " << s + 1 << " line " << n + 1;
                ASSERT_GT(picture.atInches(x, y + pitch / 2, kDpi), 192)
                    << "sheet " << s + 1 << " line " << n + 1;
            }
            EXPECT_GT(bars, chartLines / 3) << "sheet " << s + 1;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(PrinterKinds, EmulationSheets, ::testing::ValuesIn(test::kPrinterKinds),
                         [](const auto& kind) {
                             return "printerKind" + std::to_string(kind.param);
                         });

// The monthly chart of the whole synthetic sample history at 30 lines per inch on an Epson
// 24-pin printer, at 100 dpi: the pictures in the README. With DJIPRINT_DOCS_DIR set they are
// copied there as monthly-chart-sheetN.png.
TEST(SampleHistory, MonthlyChartPrintsOneSheetPerPage) {
    TempDir dir;
    std::ostringstream out;
    std::ostringstream err;
    ASSERT_EQ(sampleCommand(dir.path(), out, err), 0) << err.str();
    const std::string stream = test::printChart(dir.path(), {"M", 1, 1, 30, 0, 0});
    test::writeFile(dir / "chart.prn", stream);
    const test::Outcome run =
        test::djiprint({"--png=" + (dir / "png").string(), "--dpi=100",
                        "--pdf=" + (dir / "chart.pdf").string(), (dir / "chart.prn").string()});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    const int sheets = static_cast<int>(printedSheets(stream, 1, 30).size());
    EXPECT_GE(sheets, 5);
    EXPECT_EQ(test::pdfPageCount(dir / "chart.pdf"), sheets);
    const std::vector<std::string> pngs = test::fileNames(dir / "png");
    ASSERT_EQ(static_cast<int>(pngs.size()), sheets);
    const test::Picture first = test::readPicture(dir / "png" / pngs.front());
    EXPECT_EQ(first.width, 850);
    EXPECT_EQ(first.height, 1100);

    if (const char* docs = std::getenv("DJIPRINT_DOCS_DIR")) {
        for (size_t i = 0; i < pngs.size(); ++i) {
            std::filesystem::copy_file(dir / "png" / pngs[i],
                                       std::filesystem::path(docs) /
                                           ("monthly-chart-sheet" + std::to_string(i + 1) + ".png"),
                                       std::filesystem::copy_options::overwrite_existing);
        }
    }
}

// The program's printer bytes piped into the built tool, as --lpt1='|djiprint --pdf=FILE -'
// sends them: the PDF has a page per sheet.
TEST(PipedFromTheProgram, TheToolReadsStandardInput) {
    TempDir dir;
    std::vector<int32_t> dates = test::weekdayDates(19950102, 20051230);
    dates.resize(100);
    test::writePriceFile(dir.path(), kDailyFileName, test::dailyRecords(dates));
    const std::string pdf = (dir / "chart.pdf").string();
    PipeSink sink(std::string(DJIPRINT_BINARY) + " --pdf='" + pdf + "' -");
    ManualClock manual;
    HeadlessHost host(parseKeyScript(""), std::nullopt);
    Machine machine(host, sink, manual.clock(), {});
    Program program(machine);
    test::runPrintedChart(program, dir.path(), {"D", 1, 5, 6, 0, 0});
    EXPECT_TRUE(test::succeeded(sink.finish()));
    EXPECT_EQ(test::pdfPageCount(pdf), 2);  // 99 columns at 58 a page
}

}  // namespace
}  // namespace dji
