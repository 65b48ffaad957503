#pragma once
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "sheet.h"
#include "stream_reader.h"

namespace dji {

// The command sets of the printers the program drives.
enum class Emulation {
    epson24,  // Epson ESC/P, 24-pin printers
    epson9,   // Epson ESC/P, 9-pin printers
    ibm,      // IBM Proprinter
    hp,       // HP PCL, LaserJet and DeskJet
};

// Where and why the printer stopped before the end of its stream.
struct PrinterStop {
    size_t offset = 0;  // of the byte it stopped at, which is not printed
    std::string why;    // "more than 1000 empty sheets in a row"

    bool operator==(const PrinterStop&) const = default;
};

// The longest first sequence recogniseEmulation looks at.
inline constexpr size_t kRecognisedStart = 4;

// The emulation that a stream's first sequence (its first four bytes at most) belongs to: ESC @
// then ESC + (Epson 24-pin), ESC @ then ESC 3 (Epson 9-pin), ESC [ \ (IBM), ESC E (HP). Nothing for
// any other start.
std::optional<Emulation> recogniseEmulation(std::string_view stream);

// Prints `stream` as a printer of `emulation` does from power-on, sheet by sheet into `sink`,
// as it reads it: what follows the byte at which printing stops is not read.
// A sequence it cannot carry out is a warning and printing goes on after it. A form feed
// ejects a sheet, even an empty one; at the end of the stream the last sheet is ejected only
// when something was printed on it. Printing stops at a byte that would eject one empty sheet
// more than kMostEmptySheetsInRow, and at the byte that ends a stretch of
// kMostBytesWithoutInk that put nothing new on a sheet: the result says where and why,
// nothing when the whole stream printed.
std::optional<PrinterStop> interpretStream(StreamReader& stream, Emulation emulation,
                                           SheetSink& sink);

}  // namespace dji
