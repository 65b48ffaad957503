/*
 * Picks a command set from a stream's opening bytes and runs the matching printer over one Paper.
 */
#include "interpreter.h"

#include "printers.h"

namespace dji {

std::optional<Emulation> recogniseEmulation(std::string_view stream) {
    if (stream.starts_with("\x1b@\x1b+")) return Emulation::epson24;
    // Split because \x takes in every hex digit that follows, and 3 is one.
    if (stream.starts_with("\x1b@\x1b"
                           "3"))
        return Emulation::epson9;
    if (stream.starts_with("\x1b[\\")) return Emulation::ibm;
    if (stream.starts_with("\x1b"
                           "E"))
        return Emulation::hp;
    return std::nullopt;
}

std::optional<PrinterStop> interpretStream(StreamReader& stream, Emulation emulation,
                                           SheetSink& sink) {
    Paper paper(sink);
    const std::optional<PrinterStop> stop =
        emulation == Emulation::hp ? printPcl(stream, paper) : printEscp(stream, emulation, paper);
    // Also runs after an early stop, so a sheet already marked still reaches the sink.
    paper.finish();
    return stop;
}

}  // namespace dji
