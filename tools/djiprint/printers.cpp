/*
 * Drives a printer language over the stream, one control code, character or sequence at a time.
 * The shared reader hands out the bytes, and a language's escape may take more of them before
 * control returns to the loop. After each step the loop asks the paper whether it has stopped or
 * changed, which ends streams that no longer print.
 */
#include "printers.h"

#include <optional>
#include <string>

namespace dji {

namespace {

constexpr uint8_t kEsc = 27;

}  // namespace

std::optional<PrinterStop> StreamPrinter::run() {
    uint64_t changes = paper_.changes();
    size_t changedAt = 0;
    while (const std::optional<uint8_t> byte = reader_.take()) {
        // The reader is already past the byte. Fixed before the step, this offset makes a stop
        // inside a sequence point at its ESC.
        const size_t offset = reader_.offset() - 1;
        take(*byte, offset);
        if (paper_.stopped()) return PrinterStop{offset, paper_.whyStopped()};
        if (paper_.changes() != changes) {
            changes = paper_.changes();
            changedAt = offset;
        } else if (offset - changedAt >= kMostBytesWithoutInk) {
            return PrinterStop{offset, "more than " + std::to_string(kMostBytesWithoutInk >> 20) +
                                           " MB that put nothing new on a sheet"};
        }
    }
    return std::nullopt;
}

void StreamPrinter::take(uint8_t byte, size_t offset) {
    switch (byte) {
    case 0:
        return;
    case '\r':
        paper_.x = textLine().leftMargin;
        return;
    case '\n':
        lineFeed();
        return;
    case '\f':
        formFeed();
        return;
    case kEsc:
        escape(offset);
        return;
    default:
        break;
    }
    if (byte < ' ') {
        switch (control(byte)) {
        case ControlCode::done:
            return;
        case ControlCode::unknown:
            paper_.warn(offset, "unknown control code " + byteName(byte));
            return;
        case ControlCode::printed:
            break;
        }
    }
    print(byte, offset);
}

void StreamPrinter::print(uint8_t code, size_t offset) {
    const TextLine text = textLine();
    // The slack lets the 80th cell of 0.1 inch end on a margin of 8 despite rounding in the sums.
    if (paper_.x + text.pitch > text.rightMargin + kPositionSlack && !pastRightMargin(offset)) {
        return;
    }
    tables_.printed(code, text.pcTable, offset, paper_);
    paper_.mark(code, text.pitch, text.cellHeight);
    paper_.x += text.pitch;
}

}  // namespace dji
