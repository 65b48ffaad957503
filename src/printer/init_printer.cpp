/*
 * Builds the control sequences for a printer emulation, one string per command, and writes them to
 * the port in list order. The requested density is looked up in a table that gives the line pitch
 * in the unit of each emulation. A density that is not in the table leaves out the pitch commands,
 * and the remaining setup is still sent.
 */
#include "printer/init_printer.h"

#include <array>

namespace dji {

namespace {

constexpr char kEsc = 27;

// Line pitch parameters by density, one row per lines-per-inch value the form offers.
struct PitchRow {
    int16_t linesPerInch;
    uint8_t epson24;           // n / 360 inch
    uint8_t per216;            // n / 216 inch (Epson 9-pin, IBM)
    const char* hpVmi;         // VMI / 48 inch, cut after four decimals
    const char* hpTextLength;  // 11 inches of lines
};

// Each row states one pitch in several units: at 8 lines per inch, 45/360, 27/216 and 6/48 are all
// 1/8 inch, and 11 inches hold 88 lines.
constexpr std::array<PitchRow, 6> kPitch{{
    {6, 60, 36, "8", "66"},
    {8, 45, 27, "6", "88"},
    {12, 30, 18, "4", "132"},
    {18, 20, 12, "2.6666", "198"},
    {24, 15, 9, "2", "264"},
    {30, 12, 7, "1.6", "330"},
}};

// Null when the density has no row, so callers must test the result before using it.
const PitchRow* pitchFor(int16_t linesPerInch) {
    for (const PitchRow& row : kPitch) {
        if (row.linesPerInch == linesPerInch) return &row;
    }
    return nullptr;
}

// Takes the length from the list, so parameters that are zero bytes stay in the command; a plain C
// string would end at the first one.
std::string bytes(std::initializer_list<uint8_t> list) {
    return std::string(list.begin(), list.end());
}

std::string esc(std::string_view rest) { return kEsc + std::string(rest); }

}  // namespace

std::vector<std::string> printerInitCommands(PrinterKind printerKind, int16_t linesPerInch) {
    const PitchRow* pitch = pitchFor(linesPerInch);
    switch (printerKind) {
    case PrinterKind::epson24:
    case PrinterKind::epson9: {
        // The reset goes first, since it would undo any setting sent before it.
        std::vector<std::string> commands{esc("@")};
        if (pitch != nullptr) {
            commands.push_back(printerKind == PrinterKind::epson24
                                   ? bytes({27, '+', pitch->epson24})
                                   : bytes({27, '3', pitch->per216}));
        }
        // The zero after 'C' makes the 11 a page length in inches, so it does not depend on the
        // line pitch.
        commands.insert(commands.end(), {bytes({27, 'C', 0, 11}), bytes({15}), bytes({27, 'l', 0}),
                                         bytes({27, 'Q', 136}), esc("O"), esc("t1")});
        return commands;
    }
    case PrinterKind::ibm: {
        // Sets the unit that the pitch command below counts in to 1/216 inch, so it has to precede
        // that command.
        std::vector<std::string> commands{bytes({27, '[', '\\', 4, 0, 0, 0, 0, 216})};
        if (pitch != nullptr) commands.push_back(bytes({27, '3', pitch->per216}));
        commands.push_back(bytes({27, 'C', 0, 11}));
        commands.push_back(bytes({15}));
        commands.push_back(bytes({27, 'X', 0, 136}));
        commands.push_back(esc("O"));
        return commands;
    }
    case PrinterKind::hp: {
        std::vector<std::string> commands{esc("E")};
        if (pitch != nullptr) {
            commands.push_back(esc("&l") + pitch->hpVmi + "C");
            commands.push_back(esc("&l0L"));
            commands.push_back(esc("&l0E"));
            // The text length counts lines at the VMI set above, and a new top margin resets it,
            // so it follows both: 24 lines per inch gives VMI 2 and 264 lines.
            commands.push_back(esc("&l") + pitch->hpTextLength + "F");
        }
        commands.push_back(esc("9"));
        commands.push_back(esc("(10U"));
        commands.push_back(esc("(s10V"));
        commands.push_back(esc("(s16.67H"));
        return commands;
    }
    default:
        return {};
    }
}

std::string printerResetCommand(PrinterKind printerKind) {
    switch (printerKind) {
    case PrinterKind::epson24:
    case PrinterKind::epson9:
        return esc("@");
    case PrinterKind::hp:
        return esc("E");
    default:
        return {};
    }
}

void initPrinter(const ChartSettings& settings, Lpt1& lpt1) {
    if (settings.displayTarget == DisplayTarget::screen) return;
    for (const std::string& command :
         printerInitCommands(settings.printerKind, settings.linesPerInch)) {
        lpt1.write(command);
    }
}

}  // namespace dji
