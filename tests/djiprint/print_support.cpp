/*
 * Prints a chart through the program inside the test process and turns what comes out, printer
 * bytes, sheets, PNGs and PDFs, into plain values that tests can compare. A chart run loads the
 * daily file, fills the settings from the test's request, sets up the run and then draws it; the
 * bytes end up in the machine's printer. A picture that cannot be read or a run that cannot be set
 * up is recorded as a test failure, and the helper returns early without throwing, so the calling
 * test goes on with an empty picture or no chart.
 */
#include "print_support.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "render.h"
#include "shell/run_setup.h"
#include "shell/startup.h"
#include "support/program_machine.h"
#include "support/settings_codes.h"
#include "support/temp_dir.h"

namespace dji::test {

namespace {

// The font caches go when the tests are done, as the tool lets them go when it ends.
class FontCaches : public ::testing::Environment {
public:
    void TearDown() override { releaseFontCaches(); }
};
// GoogleTest takes ownership of the environment, so nothing here deletes it. Initialising this
// constant is what registers it, before the tests run.
const auto* const kFontCaches = ::testing::AddGlobalTestEnvironment(new FontCaches);

}  // namespace

std::vector<std::string> sheetText(const Sheet& sheet, double columnPitch) {
    // Cell tops that are sums of the same steps agree to far better than a millionth.
    std::map<int64_t, std::string> lines;
    // The map keeps the lines in order from the top of the sheet down. Columns are rounded to the
    // nearest: at a pitch of 21/360 inch, a character 0.175 inch right of the margin is in column
    // 3. Where two characters share a cell, the later one stays.
    for (const PrintedChar& printed : sheet.chars) {
        std::string& line = lines[std::llround(printed.y * 1e6)];
        const auto column =
            static_cast<size_t>(std::lround((printed.x - kPrintableLeft) / columnPitch));
        if (line.size() <= column) line.resize(column + 1, ' ');
        line[column] = static_cast<char>(printed.code);
    }
    std::vector<std::string> text;
    for (auto& [top, line] : lines) text.push_back(std::move(line));
    return text;
}

Picture readPicture(const std::filesystem::path& path) {
    Picture picture;
    cairo_surface_t* surface = cairo_image_surface_create_from_png(path.c_str());
    // On failure cairo returns a surface in an error state, not null, and that one must be
    // destroyed too.
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        ADD_FAILURE() << "cannot read " << path;
        cairo_surface_destroy(surface);
        return picture;
    }
    picture.width = cairo_image_surface_get_width(surface);
    picture.height = cairo_image_surface_get_height(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    const cairo_format_t format = cairo_image_surface_get_format(surface);
    for (int y = 0; y < picture.height; ++y) {
        for (int x = 0; x < picture.width; ++x) {
            // Rows are found by the stride, since cairo may pad them beyond the width.
            const unsigned char* row = data + static_cast<ptrdiff_t>(y) * stride;
            if (format == CAIRO_FORMAT_A8) {
                picture.gray.push_back(row[x]);
            } else {
                // A grayscale PNG comes back as RGB with three equal channels.
                uint32_t pixel = 0;
                std::copy_n(row + 4 * x, 4, reinterpret_cast<unsigned char*>(&pixel));
                picture.gray.push_back(static_cast<uint8_t>(pixel & 0xFF));
            }
        }
    }
    cairo_surface_destroy(surface);
    return picture;
}

int pdfPageCount(const std::filesystem::path& path) {
    const std::string pdf = readFile(path);
    constexpr std::string_view kPage = "/Type /Page";
    int pages = 0;
    for (size_t at = pdf.find(kPage); at != std::string::npos; at = pdf.find(kPage, at + 1)) {
        // The search also hits "/Type /Pages", the node of the page tree, which is no page.
        if (pdf.compare(at + kPage.size(), 1, "s") != 0) ++pages;
    }
    return pages;
}

std::vector<std::string> fileNames(const std::filesystem::path& dir) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        names.push_back(entry.path().filename().string());
    }
    // A directory iterator gives no particular order.
    std::sort(names.begin(), names.end());
    return names;
}

void runPrintedChart(Program& program, const std::string& dataDir, const PrintedChart& chart) {
    program.startup.programDir = dataDir;
    program.startup.vgaOk = true;
    readDailyFile(program);
    ChartSettings& settings = program.settings;
    settings.chartKind = ChartKind::bar;
    settings.barPeriod = test::period(chart.barPeriod);
    settings.priceBasis = test::basis(chart.priceBasis);
    // The daily file must have been read by now, because a date of 0 falls back on the first or
    // last date kept in startup.
    settings.beginDate =
        chart.beginDate != 0 ? chart.beginDate : std::stoi(program.startup.firstDate);
    settings.endDate = chart.endDate != 0 ? chart.endDate : std::stoi(program.startup.lastDate);
    settings.displayTarget = DisplayTarget::printer;
    settings.printerKind = test::printer(chart.printerKind);
    settings.linesPerInch = chart.linesPerInch;
    settings.drawSpeed = 10000;
    RunSetup setup =
        setupChartRun(settings, program.startup, program.fileEnd, program.machine.lpt1);
    if (!setup) {
        ADD_FAILURE() << setup.error();
        return;
    }
    EXPECT_TRUE(program.machine.vga.setMode(VideoMode::Graphics12h));
    runPreparedChart(*setup, program.machine, unpaced);
}

std::string printChart(const std::string& dataDir, const PrintedChart& chart) {
    ProgramMachine machine;
    runPrintedChart(machine.program, dataDir, chart);
    return machine.printer.bytes();
}

}  // namespace dji::test
