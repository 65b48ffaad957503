#pragma once
#include <cairo.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "command.h"
#include "interpreter.h"
#include "printer/init_printer.h"
#include "shell/program.h"
#include "support/outcome.h"
#include "support/settings_codes.h"

namespace dji::test {

// The tool run in-process, reading its standard input from `input`.
inline Outcome djiprint(const std::vector<std::string>& args, std::streambuf& input) {
    std::istream in(&input);
    std::ostringstream out;
    std::ostringstream err;
    Outcome outcome;
    outcome.status = runDjiprint(args, in, out, err);
    outcome.out = out.str();
    outcome.err = err.str();
    return outcome;
}

// The tool run in-process, with `input` as its standard input.
inline Outcome djiprint(const std::vector<std::string>& args, const std::string& input = "") {
    std::stringbuf in(input);
    return djiprint(args, in);
}

// Everything the interpreter handed on.
struct CollectedSheets : SheetSink {
    void sheetEnded(const Sheet& sheet) override { sheets.push_back(sheet); }
    void warning(const StreamWarning& warning) override { warnings.push_back(warning); }

    std::vector<Sheet> sheets;
    std::vector<StreamWarning> warnings;
};

// The interpreter on the bytes of `stream`, read as it reads a file: the offset at which the
// printer stopped, if it did.
inline std::optional<size_t> interpretBytes(std::string_view stream, Emulation emulation,
                                            SheetSink& sink) {
    std::istringstream in{std::string(stream)};
    StreamReader reader(in);
    const std::optional<PrinterStop> stop = interpretStream(reader, emulation, sink);
    return stop ? std::optional(stop->offset) : std::nullopt;
}

inline CollectedSheets interpret(std::string_view stream, Emulation emulation) {
    CollectedSheets collected;
    interpretBytes(stream, emulation, collected);
    return collected;
}

// The emulation of the program's printerKind.
inline Emulation emulationOf(int16_t printerKind) {
    switch (printerKind) {
    case 1:
        return Emulation::epson24;
    case 2:
        return Emulation::epson9;
    case 3:
        return Emulation::ibm;
    default:
        return Emulation::hp;
    }
}

inline std::string initSequence(int16_t printerKind, int16_t linesPerInch) {
    std::string bytes;
    for (const std::string& command :
         printerInitCommands(test::printer(printerKind), linesPerInch)) {
        bytes += command;
    }
    return bytes;
}

inline constexpr int16_t kPrinterKinds[] = {1, 2, 3, 5};
inline constexpr int16_t kDensities[] = {6, 8, 12, 18, 24, 30};

// The line pitch, in inches, that each printer moves the paper by for a density the program
// asks for: 24-pin Epsons and HP printers step 1/360 and 1/48 inch and hit every density
// but 18 on HP (a VMI of 2.6666/48); the 9-pin Epson and the IBM step 1/216 inch, so 30
// lines per inch are 7/216 inch.
inline double linePitch(int16_t printerKind, int16_t linesPerInch) {
    if (printerKind == 2 || printerKind == 3) {
        switch (linesPerInch) {
        case 6:
            return 36.0 / 216;
        case 8:
            return 27.0 / 216;
        case 12:
            return 18.0 / 216;
        case 18:
            return 12.0 / 216;
        case 24:
            return 9.0 / 216;
        default:
            return 7.0 / 216;
        }
    }
    if (printerKind == 5 && linesPerInch == 18) return 2.6666 / 48;
    return 1.0 / linesPerInch;
}

// The column pitch of condensed type: 17.14 characters per inch on the dot-matrix
// printers, 16.67 on HP.
inline double columnPitch(int16_t printerKind) { return printerKind == 5 ? 1 / 16.67 : 21.0 / 360; }

// The characters of a sheet as text lines: one string per distinct cell top, in order, each
// character at its column (counted from 0 at the leftmost print position).
std::vector<std::string> sheetText(const Sheet& sheet, double columnPitch);

// A PNG read back through cairo: one gray level per pixel, 0 black, 255 white.
struct Picture {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> gray;

    uint8_t at(int x, int y) const { return gray[static_cast<size_t>(y) * width + x]; }
    // The pixel under the point (x, y) of the sheet, in inches, at `dpi`.
    uint8_t atInches(double x, double y, int dpi) const {
        return at(static_cast<int>(x * dpi), static_cast<int>(y * dpi));
    }
};
Picture readPicture(const std::filesystem::path& path);

// The number of pages of a PDF file that cairo wrote.
int pdfPageCount(const std::filesystem::path& path);

// The files of a directory, sorted by name.
std::vector<std::string> fileNames(const std::filesystem::path& dir);

// A whole bar chart of the program printed on its LPT1: start-up reads the daily file in
// `dataDir`, the run setup initialises the printer, the run prints every page and resets.
struct PrintedChart {
    std::string barPeriod = "D";
    int32_t priceBasis = 1;
    int16_t printerKind = 1;
    int16_t linesPerInch = 6;
    int32_t beginDate = 0;  // 0: the first date of the daily file
    int32_t endDate = 0;    // 0: its last date
};
std::string printChart(const std::string& dataDir, const PrintedChart& chart);
// The same run on a program of the caller's, whose machine prints where it prints.
void runPrintedChart(Program& program, const std::string& dataDir, const PrintedChart& chart);

}  // namespace dji::test
