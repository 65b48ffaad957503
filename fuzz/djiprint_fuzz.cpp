// libFuzzer target: the printer interpreter of djiprint on any bytes. The first byte chooses
// the emulation, the rest is the stream. Besides the sanitizers' findings it checks the
// interpreter's promises: every printed character has a finite cell of positive size, every
// warning names an offset inside the stream, and the paper moves a bounded number of sheets
// (a line feed runs over at most 510 pages of the shortest page length), no more than
// kMostEmptySheetsInRow of them empty in a row.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>

#include "interpreter.h"

namespace {

[[noreturn]] void broken(const std::string& what) {
    std::fprintf(stderr, "djiprint_fuzz: %s\n", what.c_str());
    std::abort();
}

class CheckingSink : public dji::SheetSink {
public:
    explicit CheckingSink(size_t size) : size_(size) {}

    void sheetEnded(const dji::Sheet& sheet) override {
        if (++sheets_ > 512 * (size_ + 1)) broken("more sheets than the stream can move");
        emptyInRow_ = sheet.chars.empty() ? emptyInRow_ + 1 : 0;
        if (emptyInRow_ > dji::kMostEmptySheetsInRow) broken("too many empty sheets in a row");
        for (const dji::PrintedChar& c : sheet.chars) {
            if (!std::isfinite(c.x) || !std::isfinite(c.y) || !(c.width > 0) || !(c.height > 0) ||
                !std::isfinite(c.width) || !std::isfinite(c.height)) {
                broken("a character without a finite cell of positive size");
            }
        }
    }
    void warning(const dji::StreamWarning& warning) override {
        if (warning.offset >= size_) broken("a warning offset past the stream");
    }

private:
    size_t size_;
    size_t sheets_ = 0;
    size_t emptyInRow_ = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    constexpr dji::Emulation kEmulations[] = {dji::Emulation::epson24, dji::Emulation::epson9,
                                              dji::Emulation::ibm, dji::Emulation::hp};
    std::istringstream in(std::string(reinterpret_cast<const char*>(data) + 1, size - 1));
    dji::StreamReader stream(in);
    CheckingSink sink(size - 1);
    dji::interpretStream(stream, kEmulations[data[0] % 4], sink);
    return 0;
}
