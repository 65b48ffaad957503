// HP PCL: cut sheets, a logical page with a top margin and a text length, and a page eject
// when the text length is used up (perforation skip) or the page ends.
#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <string>

#include "format/float_chars.h"
#include "printers.h"

namespace dji {

namespace {

constexpr double kPageLength = 11;  // letter, portrait
constexpr double kBottomMargin = 0.5;
constexpr double kPointsPerInch = 72;

// The state that ESC E or power-on sets.
struct PclState {
    double vmi = 8.0 / 48;  // line spacing
    double topMargin = 0.5;
    double textLength = 10;
    bool perforationSkip = true;
    double pitch = 1.0 / 10;
    double pointSize = 12;
    double leftMargin = 0;
    double rightMargin = kPrintableWidth;
    bool pcTable = false;  // Roman-8 until PC-8 is chosen
};

// The largest value of a PCL parameter.
constexpr double kLargestValue = 32767;

// A whole number from `least` up to the largest value; the checks are written so that no
// product with an unbounded value (infinity times a line spacing of 0) slips through.
bool wholeLines(double v, double least) {
    return v >= least && v <= kLargestValue && v == std::floor(v);
}

// One parameter of a parameterized sequence, such as the "0E" of ESC & l 0 E.
struct Parameter {
    double value = 0;
    std::string text;    // as sent, for the warnings
    uint8_t letter = 0;  // upper case
};

class PclPrinter final : public StreamPrinter {
public:
    PclPrinter(StreamReader& stream, Paper& paper) : StreamPrinter(stream, paper) {
        paper_.y = state_.topMargin;
    }

private:
    // A character cell is as tall as the type's body, 1.2 times its point size.
    double cellHeight() const { return state_.pointSize * 1.2 / kPointsPerInch; }

    ControlCode control(uint8_t code) override {
        switch (code) {
        case 15:  // SI: the primary font, the only one
            return ControlCode::done;
        case '\b':
        case '\t':
        case 14:  // SO
            return ControlCode::unknown;
        default:
            // Other control codes print their PC-8 symbols, as byte 22 prints a bar.
            return ControlCode::printed;
        }
    }

    TextLine textLine() const override {
        return {state_.leftMargin, state_.rightMargin, state_.pitch, cellHeight(), state_.pcTable};
    }

    // With end-of-line wrap off, as from power-on, text past the right margin is lost.
    bool pastRightMargin(size_t offset) override {
        if (!clipWarned_) {
            paper_.warn(offset, "text past the right margin is not printed");
            clipWarned_ = true;
        }
        return false;
    }

    void formFeed() override { paper_.eject(state_.topMargin); }

    // A line feed keeps the column.
    void lineFeed() override {
        paper_.y += state_.vmi;
        const double bottom =
            state_.perforationSkip ? state_.topMargin + state_.textLength : kPageLength;
        if (paper_.y >= bottom - kPositionSlack) paper_.eject(state_.topMargin);
    }

    void escape(size_t offset) override {
        const std::optional<uint8_t> command = reader_.take();
        if (!command) {
            warnCut(paper_, offset, "ESC");
            return;
        }
        if (*command >= 0x21 && *command <= 0x2F) {
            parameterized(offset, *command);
            return;
        }
        switch (*command) {
        case 'E':
            if (paper_.marked()) paper_.eject(0);
            state_ = PclState{};
            paper_.x = state_.leftMargin;
            paper_.y = state_.topMargin;
            return;
        case '9':
            state_.leftMargin = 0;
            state_.rightMargin = kPrintableWidth;
            return;
        default:
            paper_.warn(offset, "unknown sequence ESC " + byteName(*command));
        }
    }

    // ESC, a parameterized character, an optional group character, then parameters: a
    // value and a letter, lower case when another parameter of the group follows.
    void parameterized(size_t offset, uint8_t kind) {
        std::string name = "ESC " + byteName(kind);
        uint8_t group = 0;
        if (const std::optional<uint8_t> next = reader_.peek();
            next && *next >= 0x60 && *next <= 0x7E) {
            group = *next;
            reader_.take();
            name += byteName(group);
        }
        for (;;) {
            Parameter parameter;
            if (!value(parameter)) {
                warnCut(paper_, offset, name);
                return;
            }
            const std::optional<uint8_t> letter = reader_.peek();
            if (!letter) {
                warnCut(paper_, offset, name + parameter.text);
                return;
            }
            const bool last = *letter >= 0x40 && *letter <= 0x5E;
            if (!last && !(*letter >= 0x60 && *letter <= 0x7E)) {
                // Not a parameter: the sequence was broken off and the byte is data.
                paper_.warn(offset, "unfinished sequence " + name + parameter.text);
                return;
            }
            reader_.take();
            parameter.letter = static_cast<uint8_t>(std::toupper(*letter));
            if (!apply(offset, kind, group, name, parameter)) return;
            if (last) return;
        }
    }

    // A sign, digits and a decimal point; no digits at all is the value 0, and a value longer
    // than any PCL uses is out of every range. False when the stream ends inside the value.
    bool value(Parameter& parameter) {
        constexpr size_t kLongest = 24;
        bool tooLong = false;
        while (const std::optional<uint8_t> byte = reader_.peek()) {
            const bool sign = parameter.text.empty() && (*byte == '+' || *byte == '-');
            if (!sign && !std::isdigit(*byte) && *byte != '.') {
                const char* first = parameter.text.data();
                if (!parameter.text.empty() && parameter.text.front() == '+') ++first;
                const std::from_chars_result result = floating::from_chars(
                    first, parameter.text.data() + parameter.text.size(), parameter.value);
                if (tooLong || result.ec == std::errc::result_out_of_range) {
                    parameter.value = HUGE_VAL;
                }
                return true;
            }
            if (parameter.text.size() < kLongest) {
                parameter.text += static_cast<char>(*byte);
            } else {
                tooLong = true;
            }
            reader_.take();
        }
        return false;
    }

    // Carries out one parameter; false when the rest of the sequence is to be skipped.
    bool apply(size_t offset, uint8_t kind, uint8_t group, const std::string& name,
               const Parameter& parameter) {
        const std::string sequence = name + parameter.text + static_cast<char>(parameter.letter);
        const double v = parameter.value;
        const auto ignored = [&](std::string_view why) {
            paper_.warn(offset, sequence + ": " + std::string(why) + ", ignored");
        };
        if (kind == '&' && group == 'l') {
            switch (parameter.letter) {
            case 'C':
                if (v >= 0 && v <= 126) {
                    state_.vmi = v / 48;
                } else {
                    ignored("not 0 to 126 48ths of an inch");
                }
                return true;
            case 'E':
                if (wholeLines(v, 0) && v * state_.vmi < kPageLength) {
                    topMargin(v * state_.vmi);
                } else {
                    ignored("not a whole number of lines within the page");
                }
                return true;
            case 'F':
                if (wholeLines(v, 1) &&
                    state_.topMargin + v * state_.vmi <= kPageLength + kPositionSlack) {
                    state_.textLength = v * state_.vmi;
                } else {
                    ignored("not a whole number of lines within the page");
                }
                return true;
            case 'L':
                if (v == 0 || v == 1) {
                    state_.perforationSkip = v == 1;
                } else {
                    ignored("not 0 or 1");
                }
                return true;
            default:
                break;
            }
        } else if (kind == '(' && group == 0) {
            // A primary symbol set: a number and a letter, PC-8 is 10U.
            state_.pcTable = v == 10 && parameter.letter == 'U';
            return true;
        } else if (kind == '(' && group == 's') {
            switch (parameter.letter) {
            case 'H':
                if (v > 0 && v <= 576) {
                    state_.pitch = 1 / v;
                } else {
                    ignored("not above 0 and up to 576 characters per inch");
                }
                return true;
            case 'V':
                if (v > 0 && v <= 999.75) {
                    state_.pointSize = v;
                } else {
                    ignored("not above 0 and up to 999.75 points");
                }
                return true;
            default:
                break;
            }
        }
        paper_.warn(offset, "unknown sequence " + sequence);
        // W parameters carry that many bytes of data.
        const size_t data = v <= 0 ? 0 : v < 1e15 ? static_cast<size_t>(v) : SIZE_MAX;
        if (parameter.letter == 'W' && !reader_.skip(data)) {
            warnCut(paper_, offset, sequence);
        }
        return parameter.letter != 'W';
    }

    // The text length goes back to what is left of the page above the bottom margin; an
    // untouched page starts at the new margin.
    void topMargin(double margin) {
        const bool atTop = !paper_.marked() && paper_.y == state_.topMargin;
        state_.topMargin = margin;
        state_.textLength = std::max(0.0, kPageLength - margin - kBottomMargin);
        if (atTop) paper_.y = margin;
    }

    PclState state_;
    bool clipWarned_ = false;
};

}  // namespace

std::optional<PrinterStop> printPcl(StreamReader& stream, Paper& paper) {
    return PclPrinter(stream, paper).run();
}

}  // namespace dji
