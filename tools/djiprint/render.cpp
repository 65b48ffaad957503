#include "render.h"

#include <cairo-pdf.h>
#include <cairo.h>
#include <fontconfig/fontconfig.h>
#include <png.h>

#include <cerrno>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <map>
#include <optional>
#include <string>
#include <system_error>
#include <tuple>
#include <vector>

#include "base/whole_file.h"
#include "paint.h"
#include "pc/font.h"

namespace dji {

namespace {

constexpr double kPointsPerInch = 72;
// zlib's level for the pictures: below its default of 6, as rows filtered Up come out as
// small (0.1 % more for the whole daily history) in a sixth less time.
constexpr int kPngLevel = 5;

// Draws with the source and operator that `cr` has, in a user space of inches; text goes
// through the toy font API.
class CairoPainter : public SheetPainter {
public:
    explicit CairoPainter(cairo_t* cr) : cr_(cr) {
        cairo_select_font_face(cr_, "DejaVu Sans Mono", CAIRO_FONT_SLANT_NORMAL,
                               CAIRO_FONT_WEIGHT_NORMAL);
        cairo_font_options_t* options = cairo_font_options_create();
        cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
        cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
        cairo_set_font_options(cr_, options);
        cairo_font_options_destroy(options);
        cairo_set_font_size(cr_, 1);
        cairo_text_extents_t em{};
        cairo_text_extents(cr_, "0", &em);
        // A stand-in font without the digit would leave nothing to scale by: take a typical
        // one.
        advance_ = em.x_advance > 0 ? em.x_advance : 0.6;
    }

    void fill(const std::vector<InkRect>& rects) override {
        for (const InkRect& rect : rects) {
            cairo_rectangle(cr_, rect.left, rect.top, rect.right - rect.left,
                            rect.bottom - rect.top);
        }
        cairo_fill(cr_);
    }

    void show(const PrintedChar& printed, const TypePlace& place) override {
        // Where cairo_show_text would put it: the current point, which cairo keeps to 1/256
        // of a point, so that a glyph on the boundary of two pixels falls as it did.
        cairo_glyph_t glyph{glyphIndex(place.codePoint), 0, 0};
        cairo_move_to(cr_, printed.x, place.baseline);
        cairo_get_current_point(cr_, &glyph.x, &glyph.y);
        cairo_new_path(cr_);
        lines_[{place.baseline, printed.width, place.size}].push_back(glyph);
    }

    // The characters of each line of one type in one call: cairo makes each call a piece of
    // text of its own, and a call a character took a quarter of the time of a PDF. (A
    // call for all the sheet's text would cost as much again in pictures, which composite the
    // glyphs of a call through a mask as large as they reach.)
    void showText() {
        for (const auto& [line, glyphs] : lines_) {
            const auto [baseline, width, size] = line;
            cairo_matrix_t matrix;
            cairo_matrix_init_scale(&matrix, width / advance_, size);
            cairo_set_font_matrix(cr_, &matrix);
            cairo_show_glyphs(cr_, glyphs.data(), static_cast<int>(glyphs.size()));
        }
    }

private:
    // The font's glyph of `codePoint`, as cairo_show_text would find it.
    unsigned long glyphIndex(char32_t codePoint) {
        const auto [known, added] = indices_.try_emplace(codePoint, 0);
        if (added) {
            std::string text;
            appendUtf8(text, codePoint);
            cairo_glyph_t* glyphs = nullptr;
            int count = 0;
            if (cairo_scaled_font_text_to_glyphs(cairo_get_scaled_font(cr_), 0, 0, text.c_str(), -1,
                                                 &glyphs, &count, nullptr, nullptr,
                                                 nullptr) == CAIRO_STATUS_SUCCESS &&
                count > 0) {
                known->second = glyphs[0].index;
            }
            cairo_glyph_free(glyphs);
        }
        return known->second;
    }

    cairo_t* cr_;
    double advance_ = 0.6;  // of the font's digit at size 1
    // The glyphs of each line of one type: the baseline, the cell's width and the type's size.
    std::map<std::tuple<double, double, double>, std::vector<cairo_glyph_t>> lines_;
    std::map<char32_t, unsigned long> indices_;
};

void drawSheet(cairo_t* cr, const Sheet& sheet) {
    CairoPainter painter(cr);
    paintSheet(sheet, painter);
    painter.showText();
}

// A file that cairo (and libpng, for the pictures) writes through cairo's stream function,
// whole or not at all (WholeFile). It keeps the errno of a write that failed, where cairo says
// only "error while writing to output stream".
class CairoFile {
public:
    explicit CairoFile(const std::filesystem::path& path)
        : path_(path.string()),
          whole_(path, kTemporarySuffix),
          file_(std::fopen(whole_.written().c_str(), "wb")) {
        if (file_ == nullptr) failure_ = std::strerror(errno);
    }
    CairoFile(const CairoFile&) = delete;
    CairoFile& operator=(const CairoFile&) = delete;
    ~CairoFile() {
        if (file_ != nullptr) std::fclose(file_);
    }

    bool opened() const { return file_ != nullptr; }

    static cairo_status_t write(void* closure, const unsigned char* data, unsigned int length) {
        auto* self = static_cast<CairoFile*>(closure);
        if (self->file_ != nullptr && std::fwrite(data, 1, length, self->file_) == length)
            return CAIRO_STATUS_SUCCESS;
        if (!self->failure_) self->failure_ = std::strerror(errno);
        return CAIRO_STATUS_WRITE_ERROR;
    }

    // Once cairo has ended with `status`: the file closed and in place, or the message that
    // says why not, naming it.
    std::optional<std::string> close(cairo_status_t status) {
        if (status != CAIRO_STATUS_SUCCESS && !failure_) failure_ = cairo_status_to_string(status);
        // Closing writes what stdio still holds, so a full disk shows up here at the latest.
        if (file_ != nullptr && std::fclose(file_) != 0 && !failure_) {
            failure_ = std::strerror(errno);
        }
        file_ = nullptr;
        if (!failure_) {
            if (const Expected<void, std::string> kept = whole_.keep(); !kept) {
                failure_ = kept.error();
            }
        }
        if (failure_) return "cannot write " + path_ + ": " + *failure_;
        return std::nullopt;
    }

private:
    std::string path_;
    WholeFile whole_;
    std::FILE* file_;
    std::optional<std::string> failure_;  // why the file cannot be written
};

// libpng's errors (it runs out of memory: the rows and the file are its own) jump back to
// writeGrayPng; a write that fails is kept by the file, which says why when it is closed.
[[noreturn]] void pngError(png_structp png, png_const_charp) { png_longjmp(png, 1); }
void pngWarning(png_structp, png_const_charp) {}
void pngWrite(png_structp png, png_bytep data, size_t length) {
    CairoFile::write(png_get_io_ptr(png), data, static_cast<unsigned int>(length));
}
void pngFlush(png_structp) {}

// The levels of an alpha-only surface as an 8-bit grayscale PNG, each row filtered as its
// difference from the row above: libpng's default tries every filter on every row, which
// costs as much as the compression and makes sheets of paper and ink no smaller. The status
// that cairo's own writer would give.
cairo_status_t writeGrayPng(cairo_surface_t* surface, CairoFile& file) {
    cairo_surface_flush(surface);
    const unsigned char* rows = cairo_image_surface_get_data(surface);
    const int width = cairo_image_surface_get_width(surface);
    const int height = cairo_image_surface_get_height(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, pngError, pngWarning);
    png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
    if (info == nullptr) {
        png_destroy_write_struct(&png, nullptr);
        return CAIRO_STATUS_NO_MEMORY;
    }
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return CAIRO_STATUS_NO_MEMORY;
    }
    png_set_write_fn(png, &file, pngWrite, pngFlush);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
                 PNG_COLOR_TYPE_GRAY, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    // The paper's white behind the picture, as cairo's writer says.
    png_color_16 white{};
    white.gray = 255;
    png_set_bKGD(png, info, &white);
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_UP);
    png_set_compression_level(png, kPngLevel);
    png_write_info(png, info);
    for (int y = 0; y < height; ++y) {
        png_write_row(png, rows + static_cast<ptrdiff_t>(y) * stride);
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return CAIRO_STATUS_SUCCESS;
}

// The file is made with the first sheet: cairo would give a stream without sheets a blank
// page.
class PdfWriter : public SheetWriter {
public:
    explicit PdfWriter(const std::filesystem::path& path) : path_(path) {}
    PdfWriter(const PdfWriter&) = delete;
    PdfWriter& operator=(const PdfWriter&) = delete;
    ~PdfWriter() override {
        cairo_destroy(cr_);
        cairo_surface_destroy(surface_);
    }

    void add(const Sheet& sheet) override {
        if (error_) return;
        if (surface_ == nullptr) {
            file_.emplace(path_);
            if (!file_->opened()) {
                error_ = file_->close(CAIRO_STATUS_SUCCESS);
                return;
            }
            surface_ = cairo_pdf_surface_create_for_stream(CairoFile::write, &*file_,
                                                           kSheetWidth * kPointsPerInch,
                                                           kSheetHeight * kPointsPerInch);
            cairo_pdf_surface_set_metadata(surface_, CAIRO_PDF_METADATA_CREATOR, "djiprint");
            cr_ = cairo_create(surface_);
        }
        cairo_save(cr_);
        cairo_scale(cr_, kPointsPerInch, kPointsPerInch);
        cairo_set_source_rgb(cr_, 0, 0, 0);
        drawSheet(cr_, sheet);
        cairo_restore(cr_);
        cairo_show_page(cr_);
        check();
    }

    Expected<void, std::string> finish() override {
        if (surface_ != nullptr && !error_) {
            cairo_surface_finish(surface_);
            error_ = file_->close(status());
        }
        return finishedWith(error_);
    }

private:
    cairo_status_t status() const {
        const cairo_status_t drawn = cairo_status(cr_);
        return drawn != CAIRO_STATUS_SUCCESS ? drawn : cairo_surface_status(surface_);
    }

    // The first failure ends the file.
    void check() {
        if (!error_ && status() != CAIRO_STATUS_SUCCESS) error_ = file_->close(status());
    }

    std::filesystem::path path_;
    std::optional<CairoFile> file_;  // outlives the surface, which writes into it
    cairo_surface_t* surface_ = nullptr;
    cairo_t* cr_ = nullptr;
    std::optional<std::string> error_;  // the first failure
};

class PngWriter : public SheetWriter {
public:
    PngWriter(const std::filesystem::path& dir, int dpi) : dir_(dir), dpi_(dpi) {}

    // An alpha-only surface is written as a grayscale PNG whose levels are the alpha: the
    // paper is painted opaque and ink takes opacity away.
    void add(const Sheet& sheet) override {
        if (error_) return;
        if (count_ == 0) {
            std::error_code error;
            std::filesystem::create_directories(dir_, error);
            if (error) {
                error_ = "cannot create " + dir_.string() + ": " + error.message();
                return;
            }
        }
        cairo_surface_t* surface =
            cairo_image_surface_create(CAIRO_FORMAT_A8, static_cast<int>(kSheetWidth * dpi_ + 0.5),
                                       static_cast<int>(kSheetHeight * dpi_ + 0.5));
        cairo_t* cr = cairo_create(surface);
        cairo_set_source_rgba(cr, 0, 0, 0, 1);
        cairo_paint(cr);
        cairo_set_operator(cr, CAIRO_OPERATOR_DEST_OUT);
        cairo_scale(cr, dpi_, dpi_);
        drawSheet(cr, sheet);
        cairo_status_t status = cairo_status(cr);
        cairo_destroy(cr);
        CairoFile file(dir_ / pictureName(++count_));
        if (status == CAIRO_STATUS_SUCCESS && file.opened()) {
            status = writeGrayPng(surface, file);
        }
        cairo_surface_destroy(surface);
        error_ = file.close(status);
    }

    Expected<void, std::string> finish() override { return finishedWith(error_); }

private:
    std::filesystem::path dir_;
    int dpi_;
    int count_ = 0;
    std::optional<std::string> error_;  // the first failure
};

}  // namespace

std::unique_ptr<SheetWriter> makePdfWriter(const std::filesystem::path& path) {
    return std::make_unique<PdfWriter>(path);
}

std::unique_ptr<SheetWriter> makePngWriter(const std::filesystem::path& dir, int dpi) {
    return std::make_unique<PngWriter>(dir, dpi);
}

std::string pictureName(int number) {
    char name[16];
    std::snprintf(name, sizeof name, "%04d.png", number);
    return name;
}

void releaseFontCaches() {
    cairo_debug_reset_static_data();
    FcFini();
}

}  // namespace dji
