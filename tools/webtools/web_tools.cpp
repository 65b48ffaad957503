// The page's tools module: djidata's import of a CSV and djiprint's sheets of a printed
// chart, for the page's JavaScript (src/frontends/web/page/data-set.js, printing.js). Each
// call leaves its results here until the next call of its kind; the page reads them from
// the module's memory.
#include <emscripten/emscripten.h>
#include <sys/stat.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "csv_import.h"
#include "interpreter.h"
#include "paint.h"
#include "plain_pdf.h"

namespace dji {

namespace {

// What djidata import said on its standard output and error.
std::string importOutput;
std::string importErrors;

// What the printer said of the stream, one message a line.
std::string printMessages;
// The painted sheets: for each its count of rectangles and of characters, then each
// rectangle (left, top, right, bottom) and each character (code point, x, baseline, size,
// width), in inches from the sheet's top left corner.
std::vector<double> painted;
std::string pdf;

class KeptSheets : public SheetSink {
public:
    void sheetEnded(const Sheet& sheet) override { sheets.push_back(sheet); }
    std::vector<Sheet> sheets;
    void warning(const StreamWarning& warning) override {
        printMessages += "offset " + std::to_string(warning.offset) + ": " + warning.text + "\n";
    }
};

class RecordingPainter : public SheetPainter {
public:
    void fill(const std::vector<InkRect>& rects) override { rects_ = rects; }
    void show(const PrintedChar& printed, const TypePlace& place) override {
        chars_.insert(chars_.end(), {static_cast<double>(place.codePoint), printed.x,
                                     place.baseline, place.size, printed.width});
    }
    void appendTo(std::vector<double>& out) const {
        out.push_back(static_cast<double>(rects_.size()));
        out.push_back(static_cast<double>(chars_.size() / 5));
        for (const InkRect& rect : rects_) {
            out.insert(out.end(), {rect.left, rect.top, rect.right, rect.bottom});
        }
        out.insert(out.end(), chars_.begin(), chars_.end());
    }

private:
    std::vector<InkRect> rects_;
    std::vector<double> chars_;
};

}  // namespace

}  // namespace dji

extern "C" {

// djidata import CSV DIR with the columns named (empty: found by the header), into a DIR
// made anew; the exit status. The seven files are then DIR/NAME in the module's files.
EMSCRIPTEN_KEEPALIVE int djitools_import(const char* csvPath, const char* dir, const char* date,
                                         const char* close, const char* high, const char* low) {
    // The C library here starts with a mask of every permission, which leaves the set folder
    // that the import makes (with the mask's permissions, as mkdir would) closed to writing.
    ::umask(022);
    std::error_code ignored;
    std::filesystem::remove_all(dir, ignored);
    std::ostringstream out;
    std::ostringstream err;
    dji::CsvReadOptions options;
    options.date = date;
    options.close = close;
    options.high = high;
    options.low = low;
    const int status = dji::importCommand(csvPath, dir, out, err, options);
    dji::importOutput = out.str();
    dji::importErrors = err.str();
    return status;
}
EMSCRIPTEN_KEEPALIVE const char* djitools_import_output() { return dji::importOutput.c_str(); }
EMSCRIPTEN_KEEPALIVE const char* djitools_import_errors() { return dji::importErrors.c_str(); }

// Prints the stream as the printer its first sequence names and paints its sheets; the
// number of sheets, or -1 when the start names no printer.
EMSCRIPTEN_KEEPALIVE int djitools_print(const uint8_t* bytes, size_t size) {
    dji::printMessages.clear();
    dji::painted.clear();
    dji::pdf.clear();
    const std::string_view text(reinterpret_cast<const char*>(bytes), size);
    std::istringstream in{std::string(text)};
    dji::StreamReader stream(in);
    const std::optional<dji::Emulation> emulation =
        dji::recogniseEmulation(stream.start(dji::kRecognisedStart));
    if (!emulation) {
        dji::printMessages = "the stream's first sequence names no printer\n";
        return -1;
    }
    dji::KeptSheets sink;
    if (const std::optional<dji::PrinterStop> stop =
            dji::interpretStream(stream, *emulation, sink)) {
        dji::printMessages += "offset " + std::to_string(stop->offset) + ": " + stop->why +
                              "; the rest of the stream is not printed\n";
    }
    for (const dji::Sheet& sheet : sink.sheets) {
        dji::RecordingPainter painter;
        dji::paintSheet(sheet, painter);
        painter.appendTo(dji::painted);
    }
    std::ostringstream pdfOut;
    dji::PlainPdf writer(pdfOut);
    for (const dji::Sheet& sheet : sink.sheets) writer.add(sheet);
    writer.end();
    dji::pdf = pdfOut.str();
    return static_cast<int>(sink.sheets.size());
}
EMSCRIPTEN_KEEPALIVE const char* djitools_print_messages() { return dji::printMessages.c_str(); }
EMSCRIPTEN_KEEPALIVE const double* djitools_painted() { return dji::painted.data(); }
EMSCRIPTEN_KEEPALIVE size_t djitools_painted_size() { return dji::painted.size(); }
EMSCRIPTEN_KEEPALIVE const char* djitools_pdf() { return dji::pdf.data(); }
EMSCRIPTEN_KEEPALIVE size_t djitools_pdf_size() { return dji::pdf.size(); }

}  // extern "C"
