// Epson ESC/P (24-pin and 9-pin) and IBM Proprinter: tractor-fed paper, where a page is a
// length of the paper and a line feed past its end runs onto the next sheet.
#include <algorithm>
#include <array>
#include <optional>
#include <string>

#include "printers.h"

namespace dji {

namespace {

constexpr double kPica = 1.0 / 10;
constexpr double kCondensed = 21.0 / 360;  // 17.14 characters per inch
// Ten-point type on a twelve-point body.
constexpr double kCellHeight = 1.0 / 6;

// The state that ESC @ (Epson) or power-on sets.
struct EscpState {
    double lineSpacing = 1.0 / 6;
    double verticalUnit = 1.0 / 216;  // of the IBM's ESC 3
    double pageLength = 11;
    double skipLength = 0;  // bottom margin skipped at the perforation; 0 for none
    bool condensed = false;
    double leftMargin = 0;  // from the leftmost print position
    double rightMargin = kPrintableWidth;
    bool pcTable = false;
};

class EscpPrinter final : public StreamPrinter {
public:
    EscpPrinter(StreamReader& stream, Emulation emulation, Paper& paper)
        : StreamPrinter(stream, paper), emulation_(emulation), state_(powerOn()) {}

private:
    EscpState powerOn() const {
        EscpState state;
        // The Proprinter's character set holds the PC graphics without being asked.
        state.pcTable = emulation_ == Emulation::ibm;
        return state;
    }
    bool epson() const { return emulation_ != Emulation::ibm; }
    double pitch() const { return state_.condensed ? kCondensed : kPica; }

    ControlCode control(uint8_t code) override {
        switch (code) {
        case 15:  // SI
            state_.condensed = true;
            return ControlCode::done;
        case 18:  // DC2
            state_.condensed = false;
            return ControlCode::done;
        default:
            return ControlCode::unknown;
        }
    }

    TextLine textLine() const override {
        return {state_.leftMargin, state_.rightMargin, pitch(), kCellHeight, state_.pcTable};
    }

    // A character that would end past the right margin starts the next line.
    bool pastRightMargin(size_t) override {
        paper_.x = state_.leftMargin;
        lineFeed();
        return true;
    }

    void formFeed() override {
        paper_.eject(0);
        paper_.x = state_.leftMargin;
    }

    // An Epson line feed also returns the carriage; the Proprinter's does not.
    void lineFeed() override {
        paper_.y += state_.lineSpacing;
        if (epson()) paper_.x = state_.leftMargin;
        if (state_.skipLength > 0 &&
            paper_.y >= state_.pageLength - state_.skipLength - kPositionSlack) {
            paper_.eject(0);
            return;
        }
        while (paper_.y >= state_.pageLength - kPositionSlack) {
            paper_.eject(std::max(0.0, paper_.y - state_.pageLength));
        }
    }

    // Reads the parameter bytes of the sequence at `offset`; false, with a warning, when the
    // stream ends first.
    template <size_t N>
    bool parameters(std::array<uint8_t, N>& out, size_t offset, std::string_view name) {
        for (uint8_t& value : out) {
            const std::optional<uint8_t> byte = reader_.take();
            if (!byte) {
                warnCut(paper_, offset, name);
                return false;
            }
            value = *byte;
        }
        return true;
    }

    void ignored(size_t offset, const std::string& sequence, std::string_view why) {
        paper_.warn(offset, sequence + ": " + std::string(why) + ", ignored");
    }

    void escape(size_t offset) override {
        const std::optional<uint8_t> command = reader_.take();
        if (!command) {
            warnCut(paper_, offset, "ESC");
            return;
        }
        const std::string name = "ESC " + byteName(*command);
        std::array<uint8_t, 1> n{};
        switch (*command) {
        case '@':
            if (!epson()) break;
            state_ = powerOn();
            paper_.x = state_.leftMargin;
            return;
        case '+':
            if (emulation_ != Emulation::epson24) break;
            if (parameters(n, offset, name)) state_.lineSpacing = n[0] / 360.0;
            return;
        case '3':
            if (parameters(n, offset, name)) state_.lineSpacing = n[0] * spacingUnit();
            return;
        case 'C':
            pageLength(offset, name);
            return;
        case 'N':
            if (!parameters(n, offset, name)) return;
            if (n[0] == 0 || n[0] > 127) {
                ignored(offset, name + " " + std::to_string(n[0]), "not 1 to 127 lines");
            } else {
                state_.skipLength = n[0] * state_.lineSpacing;
            }
            return;
        case 'O':
            state_.skipLength = 0;
            return;
        case 'l':
            if (!epson()) break;
            if (parameters(n, offset, name)) {
                margins(offset, name + " " + std::to_string(n[0]), n[0], std::nullopt);
            }
            return;
        case 'Q':
            if (!epson()) break;
            if (parameters(n, offset, name)) {
                margins(offset, name + " " + std::to_string(n[0]), std::nullopt, n[0]);
            }
            return;
        case 'X':
            if (epson()) break;
            if (std::array<uint8_t, 2> lr{}; parameters(lr, offset, name)) {
                // Columns counted from 1; 0 keeps the margin where it is.
                margins(offset, name + " " + std::to_string(lr[0]) + " " + std::to_string(lr[1]),
                        lr[0] == 0 ? std::nullopt : std::optional<int>(lr[0] - 1),
                        lr[1] == 0 ? std::nullopt : std::optional<int>(lr[1]));
            }
            return;
        case 't':
            if (!epson()) break;
            if (parameters(n, offset, name)) characterTable(offset, name, n[0]);
            return;
        case '[':
            if (epson()) break;
            bracketed(offset);
            return;
        default:
            break;
        }
        paper_.warn(offset, "unknown sequence " + name);
    }

    double spacingUnit() const {
        switch (emulation_) {
        case Emulation::epson24:
            return 1.0 / 180;
        case Emulation::epson9:
            return 1.0 / 216;
        default:
            return state_.verticalUnit;
        }
    }

    // ESC C n: n lines of the current spacing; ESC C NUL n: n inches.
    void pageLength(size_t offset, const std::string& name) {
        std::array<uint8_t, 1> n{};
        if (!parameters(n, offset, name)) return;
        if (n[0] != 0) {
            const double length = n[0] * state_.lineSpacing;
            if (n[0] > 127 || length < kPositionSlack) {
                ignored(offset, name + " " + std::to_string(n[0]),
                        "not 1 to 127 lines of a line spacing above 0");
            } else {
                state_.pageLength = length;
            }
            return;
        }
        if (!parameters(n, offset, name + " 0")) return;
        if (n[0] == 0 || n[0] > 22) {
            ignored(offset, name + " 0 " + std::to_string(n[0]), "not 1 to 22 inches");
        } else {
            state_.pageLength = n[0];
        }
    }

    // Margins in columns of the current pitch, kept as positions on the line.
    void margins(size_t offset, const std::string& sequence, std::optional<int> leftColumns,
                 std::optional<int> rightColumns) {
        const double left = leftColumns ? *leftColumns * pitch() : state_.leftMargin;
        const double right = rightColumns ? *rightColumns * pitch() : state_.rightMargin;
        if (right > kPrintableWidth + kPositionSlack || left + pitch() > right + kPositionSlack) {
            ignored(offset, sequence, "margins outside the line or without a column between them");
            return;
        }
        state_.leftMargin = left;
        state_.rightMargin = right;
    }

    void characterTable(size_t offset, const std::string& name, uint8_t n) {
        switch (n) {
        case 0:
        case '0':
        case 2:
        case '2':
            state_.pcTable = false;  // italics, or characters of the user's own
            return;
        case 1:
        case '1':
        case 3:
        case '3':
            state_.pcTable = true;
            return;
        default:
            ignored(offset, name + " " + byteName(n), "no such character table");
        }
    }

    // ESC [ c n1 n2 data: a command of the Proprinter's with a count of data bytes, so that
    // an unknown one is skipped whole.
    void bracketed(size_t offset) {
        std::array<uint8_t, 3> head{};
        if (!parameters(head, offset, "ESC [")) return;
        const std::string name = "ESC [ " + byteName(head[0]);
        const size_t count = head[1] + 256u * head[2];
        if (head[0] != '\\' || count != 4) {
            paper_.warn(offset,
                        "unknown sequence " + name + " of " + std::to_string(count) + " bytes");
            if (!reader_.skip(count)) warnCut(paper_, offset, name);
            return;
        }
        std::array<uint8_t, 4> data{};
        if (!parameters(data, offset, name)) return;
        const int unitsPerInch = data[2] * 256 + data[3];
        if (unitsPerInch != 180 && unitsPerInch != 216) {
            ignored(offset, name + " " + std::to_string(unitsPerInch), "not 180 or 216 units");
            return;
        }
        state_.verticalUnit = 1.0 / unitsPerInch;
    }

    Emulation emulation_;
    EscpState state_;
};

}  // namespace

std::optional<PrinterStop> printEscp(StreamReader& stream, Emulation emulation, Paper& paper) {
    return EscpPrinter(stream, emulation, paper).run();
}

}  // namespace dji
