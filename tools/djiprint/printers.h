#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "interpreter.h"
#include "paper.h"
#include "stream_reader.h"

namespace dji {

// The two command languages: Epson ESC/P with its IBM Proprinter relative, and HP PCL.
// Each prints the stream onto `paper` and leaves the last sheet in the printer; the result is
// where and why the printer stopped, if it did.
std::optional<PrinterStop> printEscp(StreamReader& stream, Emulation emulation, Paper& paper);
std::optional<PrinterStop> printPcl(StreamReader& stream, Paper& paper);

// What the two languages do alike with a stream, byte by byte: NUL does nothing, CR returns
// the carriage to the left margin, LF and FF are the language's line and form feeds, ESC
// begins one of its sequences, and the other control codes are its own or unknown (a
// warning). Every other byte prints in a cell of the pitch, and the carriage moves on by
// it; a character that would pass the right margin is the language's to place or lose.
class StreamPrinter {
public:
    // Prints up to the end of the stream, or up to the byte at which the printer stopped:
    // where and why.
    std::optional<PrinterStop> run();

protected:
    StreamPrinter(StreamReader& stream, Paper& paper) : reader_(stream), paper_(paper) {}
    ~StreamPrinter() = default;

    // What a control code other than NUL, CR, LF, FF and ESC is to the language.
    enum class ControlCode { done, unknown, printed };
    // Where and how text prints now.
    struct TextLine {
        double leftMargin = 0;
        double rightMargin = 0;
        double pitch = 0;
        double cellHeight = 0;
        bool pcTable = false;
    };

    virtual ControlCode control(uint8_t code) = 0;
    virtual void lineFeed() = 0;
    virtual void formFeed() = 0;
    // The sequence whose ESC is at `offset`; the reader is past the ESC.
    virtual void escape(size_t offset) = 0;
    virtual TextLine textLine() const = 0;
    // The character at `offset` would pass the right margin: true when it prints all the
    // same, where the language has moved the carriage.
    virtual bool pastRightMargin(size_t offset) = 0;

    StreamReader& reader_;
    Paper& paper_;

private:
    void take(uint8_t byte, size_t offset);
    void print(uint8_t code, size_t offset);

    TableCheck tables_;
};

}  // namespace dji
