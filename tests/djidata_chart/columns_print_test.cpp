// `djidata columns` runs the chart computation of a chart run: its columns are the columns of
// the chart the program prints. Compared with the labels of charts printed at 8 lines per
// inch over many pages (bars: high, low and close; point and figure: the high of a rising
// column, the low of a falling one), on the synthetic sample.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "commands.h"
#include "djidata/djidata_fixture.h"
#include "format/number_format.h"
#include "shell/run_setup.h"
#include "shell/startup.h"
#include "support/codes.h"
#include "support/program_machine.h"
#include "support/temp_dir.h"

namespace dji {
namespace {

// One chart, as the options form asks for it and as `columns` takes it. Dates of 0 are the
// set's first and last date, which `columns` takes when none is given.
struct Request {
    const char* chartKind;
    const char* barPeriod;
    const char* chartOption;
    const char* basisOption;
    int32_t priceBasis;
    const char* reversalOption;  // point and figure only
    double reversalPercent;
    int32_t beginDate;
    int32_t endDate;
};

std::vector<std::string> splitText(std::string_view text, std::string_view separator) {
    std::vector<std::string> parts;
    for (;;) {
        const size_t end = text.find(separator);
        parts.emplace_back(text.substr(0, end));
        if (end == std::string_view::npos) return parts;
        text.remove_prefix(end + separator.size());
    }
}

// A price label as the printed sheet shows it: hundredths right-aligned in seven characters;
// from 1,000,000 hundredths on, whole points rounded half up and followed by a point.
std::string label(int32_t hundredths) {
    char text[16];
    if (hundredths < 1000000) {
        std::snprintf(text, sizeof text, "%7d", hundredths);
    } else {
        std::snprintf(text, sizeof text, "%6d.", (hundredths + 50) / 100);
    }
    return text;
}

int32_t hundredths(const std::string& points) {
    std::string digits = points;
    std::erase(digits, '.');
    return std::stoi(digits);
}

// The start of each printed line that a CSV line of `columns` stands for: the date text
// (as many digits as the chart prints), a blank and the labels.
std::vector<std::string> expectedLines(const std::string& csv, const Request& request) {
    std::vector<std::string> lines = splitText(csv, "\n");
    EXPECT_EQ(lines.back(), "");
    lines.pop_back();
    lines.erase(lines.begin());  // the header
    const bool pointFigure = std::string_view(request.chartKind) == "P";
    const size_t dateDigits = std::string_view(request.barPeriod) == "M" ? 6 : 8;
    std::vector<std::string> expected;
    for (const std::string& line : lines) {
        const std::vector<std::string> f = splitText(line, ",");
        std::string date = f[0].substr(0, dateDigits);
        date.resize(8, ' ');
        const std::string blanks(7, ' ');
        if (!pointFigure) {
            expected.push_back(date + ' ' + label(hundredths(f[1])) + label(hundredths(f[2])) +
                               label(hundredths(f[3])));
        } else if (f[4] == "rising") {
            expected.push_back(date + ' ' + blanks + label(hundredths(f[1])));
        } else {
            expected.push_back(date + ' ' + label(hundredths(f[2])) + blanks);
        }
    }
    return expected;
}

bool isChartLine(std::string_view line) {
    return line.size() > 9 &&
           std::all_of(line.begin(), line.begin() + 6,
                       [](char c) { return c >= '0' && c <= '9'; }) &&
           line[8] == ' ';
}

struct PrintedChart {
    size_t sheets = 0;
    std::vector<std::string> lines;  // the date and labels of each column, in order
};

// The chart lines of every sheet cut to the length of their date and labels. A sheet after
// the first starts with the last column of the sheet before, carried over; it is checked and
// left out.
PrintedChart readSheets(const std::string& bytes, size_t labelLength) {
    PrintedChart chart;
    std::vector<std::string> sheets = splitText(bytes, "\f");
    sheets.pop_back();  // the printer reset after the last form feed
    for (const std::string& sheet : sheets) {
        bool first = true;
        for (const std::string& line : splitText(sheet, "\r\n")) {
            if (!isChartLine(line)) continue;
            const std::string labels = line.substr(0, labelLength);
            if (first && chart.sheets != 0) {
                EXPECT_EQ(labels, chart.lines.back()) << "carried over to sheet " << chart.sheets;
            } else {
                chart.lines.push_back(labels);
            }
            first = false;
        }
        ++chart.sheets;
    }
    return chart;
}

class ColumnsAgreeWithThePrintedChart : public test::SampleSetTest {
protected:
    static std::string columnsCsv(const Request& request) {
        std::vector<std::string> args{"columns", dir(),
                                      std::string("--chart=") + request.chartOption,
                                      std::string("--basis=") + request.basisOption};
        if (request.reversalOption != nullptr) {
            args.push_back(std::string("--reversal=") + request.reversalOption);
        }
        if (request.beginDate != 0) args.push_back("--from=" + std::to_string(request.beginDate));
        if (request.endDate != 0) args.push_back("--to=" + std::to_string(request.endDate));
        std::ostringstream out;
        std::ostringstream err;
        EXPECT_EQ(runDjidata(args, std::nullopt, out, err), kExitSuccess) << err.str();
        return out.str();
    }

    // The bytes a chart run of `request` sends the printer: printer only, Epson 24-pin, 8
    // lines per inch, set up from the daily file as start-up does.
    static std::string printedBytes(const Request& request) {
        test::ProgramMachine machine;
        Program& program = machine.program;
        program.startup.programDir = dir();
        program.startup.vgaOk = true;
        readDailyFile(program);
        ChartSettings& settings = program.settings;
        settings.chartKind = test::kind(request.chartKind);
        settings.barPeriod = test::period(request.barPeriod);
        settings.priceBasis = test::basis(request.priceBasis);
        settings.beginDate = request.beginDate != 0
                                 ? request.beginDate
                                 : roundHalfEven(leadingNumber(program.startup.firstDate));
        settings.endDate = request.endDate != 0
                               ? request.endDate
                               : roundHalfEven(leadingNumber(program.startup.lastDate));
        settings.reversalPercent = request.reversalPercent;
        settings.displayTarget = DisplayTarget::printer;
        settings.printerKind = PrinterKind::epson24;
        settings.linesPerInch = 8;
        settings.drawSpeed = 10000;
        RunSetup setup =
            setupChartRun(settings, program.startup, program.fileEnd, machine.machine.lpt1);
        if (!setup) {
            ADD_FAILURE() << setup.error();
            return {};
        }
        EXPECT_TRUE(machine.machine.vga.setMode(VideoMode::Graphics12h));
        runPreparedChart(*setup, machine.machine, unpaced);
        return machine.printer.bytes();
    }
};

TEST_F(ColumnsAgreeWithThePrintedChart, BarsAndPointAndFigureOverManyPages) {
    struct Row {
        const char* what;
        Request request;
        size_t labelLength;  // date, blank and labels of a printed line
        size_t leastSheets;
    };
    const Row rows[] = {
        // Across 10,000 points, where the labels turn to whole points.
        {"daily bars", {"B", "D", "D", "hlc", 1, nullptr, 0, 19950301, 19951231}, 30, 3},
        {"monthly bars of closes",
         {"B", "M", "M", "close", 5, nullptr, 0, 19000115, 20261218},
         30,
         15},
        {"point and figure 2 % from the daily file",
         {"P", "", "P", "hlc", 1, "2", 2, 19900101, 19991231},
         23,
         3},
        {"point and figure 5 % from the swing file of closes, the whole history",
         {"P", "", "P", "close", 5, "5", 5, 0, 0},
         23,
         3},
    };
    for (const Row& row : rows) {
        const std::vector<std::string> expected =
            expectedLines(columnsCsv(row.request), row.request);
        const PrintedChart printed = readSheets(printedBytes(row.request), row.labelLength);
        EXPECT_GE(printed.sheets, row.leastSheets) << row.what;
        EXPECT_EQ(printed.lines.size(), expected.size()) << row.what;
        const auto mismatch = std::mismatch(expected.begin(), expected.end(), printed.lines.begin(),
                                            printed.lines.end());
        EXPECT_TRUE(mismatch.first == expected.end())
            << row.what << ": column " << (mismatch.first - expected.begin()) << " is \""
            << (mismatch.first == expected.end() ? "" : *mismatch.first) << "\", printed \""
            << (mismatch.second == printed.lines.end() ? "" : *mismatch.second) << "\"";
    }
}

}  // namespace
}  // namespace dji
