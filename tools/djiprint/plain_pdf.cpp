#include "plain_pdf.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <optional>
#include <tuple>

#include "base/whole_file.h"
#include "paint.h"

namespace dji {

namespace {

// Every glyph of Courier is 0.6 em wide.
constexpr double kCourierAdvance = 0.6;

// The objects every document has; the pages follow, each a page and its contents.
constexpr size_t kCatalog = 1;
constexpr size_t kPageTree = 2;
constexpr size_t kFont = 3;
constexpr size_t kInfo = 4;
constexpr size_t kFirstPage = 5;

// Lengths are written as whole thousandths of a point, as the ink's edges lie.
int64_t units(double inches) { return std::llround(inches * kInkUnitsPerInch); }

// A length in units as a decimal number of points, without trailing zeros.
void appendPoints(std::string& out, int64_t length) {
    if (length < 0) {
        out += '-';
        length = -length;
    }
    out += std::to_string(length / 1000);
    int64_t fraction = length % 1000;
    if (fraction == 0) return;
    int digits = 3;
    while (fraction % 10 == 0) {
        fraction /= 10;
        --digits;
    }
    char text[8];
    std::snprintf(text, sizeof text, ".%0*lld", digits, static_cast<long long>(fraction));
    out += text;
}

void appendNumbers(std::string& out, std::initializer_list<int64_t> lengths) {
    for (const int64_t length : lengths) {
        appendPoints(out, length);
        out += ' ';
    }
}

// The WinAnsiEncoding byte that shows `codePoint` in Courier, if any: ASCII and Latin-1 are
// themselves; of the codes 128 to 159, code page 437 has only the florin and the bullet.
std::optional<uint8_t> winAnsiByte(char32_t codePoint) {
    if ((codePoint >= 0x20 && codePoint < 0x7f) || (codePoint >= 0xa0 && codePoint <= 0xff)) {
        return static_cast<uint8_t>(codePoint);
    }
    if (codePoint == U'\u0192') return 0x83;
    if (codePoint == U'\u2022') return 0x95;
    return std::nullopt;
}

// A character of Courier in its place.
struct Letter {
    double baseline = 0;
    double size = 0;
    double advance = 0;
    double x = 0;
    uint8_t byte = 0;
};

// Keeps what the walk over a sheet draws, to be written as the page's contents.
class PdfPainter : public SheetPainter {
public:
    void fill(const std::vector<InkRect>& rects) override {
        rects_.insert(rects_.end(), rects.begin(), rects.end());
    }

    void show(const PrintedChar& printed, const TypePlace& place) override {
        if (const std::optional<uint8_t> byte = winAnsiByte(place.codePoint)) {
            letters_.push_back({place.baseline, place.size, printed.width, printed.x, *byte});
        } else {
            appendShape(printed, rects_);
        }
    }

    // The shapes filled as one path, then the text, a string for each run of characters that
    // follow one another on a line in one type.
    std::string contents() {
        // Lengths down from the top of the sheet, as the sheet and cairo have them: pictures
        // of edges that fall between pixels come out as cairo's do.
        std::string out = "1 0 0 -1 0 792 cm\n";
        for (const InkRect& rect : rects_) {
            const int64_t left = units(rect.left);
            const int64_t top = units(rect.top);
            appendNumbers(out, {left, top, units(rect.right) - left, units(rect.bottom) - top});
            out += "re\n";
        }
        if (!rects_.empty()) out += "f\n";
        if (letters_.empty()) return out;
        std::sort(letters_.begin(), letters_.end(), [](const Letter& a, const Letter& b) {
            return std::tie(a.baseline, a.size, a.advance, a.x) <
                   std::tie(b.baseline, b.size, b.advance, b.x);
        });
        out += "BT\n/F1 1 Tf\n";
        for (size_t first = 0; first < letters_.size();) {
            const Letter& run = letters_[first];
            size_t end = first + 1;
            while (end < letters_.size() && letters_[end].baseline == run.baseline &&
                   letters_[end].size == run.size && letters_[end].advance == run.advance &&
                   std::abs(letters_[end].x - (run.x + static_cast<double>(end - first) *
                                                           run.advance)) <= 1 / kInkUnitsPerInch) {
                ++end;
            }
            appendNumbers(out, {std::llround(run.advance * kInkUnitsPerInch / kCourierAdvance), 0,
                                0, -units(run.size), units(run.x), units(run.baseline)});
            out += "Tm\n(";
            for (size_t i = first; i < end; ++i) {
                const uint8_t byte = letters_[i].byte;
                if (byte == '(' || byte == ')' || byte == '\\') {
                    out += '\\';
                    out += static_cast<char>(byte);
                } else if (byte >= 0x80) {
                    char octal[8];
                    std::snprintf(octal, sizeof octal, "\\%03o", byte);
                    out += octal;
                } else {
                    out += static_cast<char>(byte);
                }
            }
            out += ")Tj\n";
            first = end;
        }
        out += "ET\n";
        return out;
    }

private:
    std::vector<InkRect> rects_;
    std::vector<Letter> letters_;
};

class PlainPdfWriter : public SheetWriter {
public:
    explicit PlainPdfWriter(const std::filesystem::path& path)
        : path_(path.string()), whole_(path, kTemporarySuffix) {}

    void add(const Sheet& sheet) override {
        if (error_) return;
        if (!pdf_) {
            file_.open(whole_.written(), std::ios::binary | std::ios::trunc);
            if (!check()) return;
            pdf_.emplace(file_);
        }
        pdf_->add(sheet);
        check();
    }

    Expected<void, std::string> finish() override {
        if (pdf_ && !error_) {
            pdf_->end();
            file_.close();
            if (check()) {
                if (const Expected<void, std::string> kept = whole_.keep(); !kept) {
                    error_ = "cannot write " + path_ + ": " + kept.error();
                }
            }
        }
        return finishedWith(error_);
    }

private:
    bool check() {
        if (!error_ && !file_) error_ = "cannot write " + path_ + ": " + std::strerror(errno);
        return !error_;
    }

    std::string path_;
    WholeFile whole_;  // outlives the stream, which writes into it
    std::ofstream file_;
    std::optional<PlainPdf> pdf_;
    std::optional<std::string> error_;  // the first failure
};

}  // namespace

void PlainPdf::write(std::string_view text) {
    out_.write(text.data(), static_cast<std::streamsize>(text.size()));
    written_ += text.size();
}

void PlainPdf::object(size_t number, std::string_view body) {
    if (offsets_.size() < number) offsets_.resize(number);
    offsets_[number - 1] = written_;
    write(std::to_string(number) + " 0 obj\n");
    write(body);
    write("\nendobj\n");
}

void PlainPdf::add(const Sheet& sheet) {
    if (pages_ == 0) {
        // The comment of bytes above 127 tells file transfers that the file is binary.
        write("%PDF-1.4\n%\xe2\xe3\xcf\xd3\n");
        object(kCatalog, "<< /Type /Catalog /Pages 2 0 R >>");
        object(kFont,
               "<< /Type /Font /Subtype /Type1 /BaseFont /Courier /Encoding "
               "/WinAnsiEncoding >>");
        object(kInfo, "<< /Creator (djiprint) >>");
    }
    PdfPainter painter;
    paintSheet(sheet, painter);
    const std::string contents = painter.contents();
    const size_t page = kFirstPage + 2 * pages_++;
    object(page,
           "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Resources << /Font << "
           "/F1 3 0 R >> >> /Contents " +
               std::to_string(page + 1) + " 0 R >>");
    object(page + 1, "<< /Length " + std::to_string(contents.size()) + " >>\nstream\n" + contents +
                         "endstream");
}

void PlainPdf::end() {
    if (pages_ == 0) return;
    std::string kids;
    for (size_t page = 0; page < pages_; ++page) {
        kids += (page == 0 ? "" : " ") + std::to_string(kFirstPage + 2 * page) + " 0 R";
    }
    object(kPageTree,
           "<< /Type /Pages /Kids [" + kids + "] /Count " + std::to_string(pages_) + " >>");
    const size_t table = written_;
    std::string xref = "xref\n0 " + std::to_string(offsets_.size() + 1) + "\n0000000000 65535 f \n";
    for (const size_t offset : offsets_) {
        char entry[24];
        std::snprintf(entry, sizeof entry, "%010zu 00000 n \n", offset);
        xref += entry;
    }
    write(xref + "trailer\n<< /Size " + std::to_string(offsets_.size() + 1) +
          " /Root 1 0 R /Info 4 0 R >>\nstartxref\n" + std::to_string(table) + "\n%%EOF\n");
}

std::unique_ptr<SheetWriter> makePlainPdfWriter(const std::filesystem::path& path) {
    return std::make_unique<PlainPdfWriter>(path);
}

}  // namespace dji
