#include "render.h"

#include <cairo-pdf.h>
#include <cairo.h>
#include <fontconfig/fontconfig.h>

#include <cstdio>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "paint.h"
#include "pc/font.h"

namespace dji {

namespace {

constexpr double kPointsPerInch = 72;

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
        if (printed.width != width_ || place.size != size_) {
            width_ = printed.width;
            size_ = place.size;
            cairo_matrix_t matrix;
            cairo_matrix_init_scale(&matrix, width_ / advance_, size_);
            cairo_set_font_matrix(cr_, &matrix);
        }
        std::string text;
        appendUtf8(text, place.codePoint);
        cairo_move_to(cr_, printed.x, place.baseline);
        cairo_show_text(cr_, text.c_str());
    }

private:
    cairo_t* cr_;
    double advance_ = 0.6;  // of the font's digit at size 1
    double width_ = 0;      // the type the font matrix is set for
    double size_ = 0;
};

void drawSheet(cairo_t* cr, const Sheet& sheet) {
    CairoPainter painter(cr);
    paintSheet(sheet, painter);
}

std::string cairoError(const std::string& what, cairo_status_t status) {
    return what + ": " + cairo_status_to_string(status);
}

// The file is made with the first sheet: cairo would give a stream without sheets a blank
// page.
class PdfWriter : public SheetWriter {
public:
    explicit PdfWriter(const std::filesystem::path& path) : path_(path.string()) {}
    PdfWriter(const PdfWriter&) = delete;
    PdfWriter& operator=(const PdfWriter&) = delete;
    ~PdfWriter() override {
        cairo_destroy(cr_);
        cairo_surface_destroy(surface_);
    }

    void add(const Sheet& sheet) override {
        if (error_) return;
        if (surface_ == nullptr) {
            surface_ = cairo_pdf_surface_create(path_.c_str(), kSheetWidth * kPointsPerInch,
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
        if (surface_ != nullptr) {
            cairo_surface_finish(surface_);
            check();
        }
        return finishedWith(error_);
    }

private:
    void check() {
        if (error_) return;
        cairo_status_t status = cairo_status(cr_);
        if (status == CAIRO_STATUS_SUCCESS) status = cairo_surface_status(surface_);
        if (status != CAIRO_STATUS_SUCCESS) error_ = cairoError("cannot write " + path_, status);
    }

    std::string path_;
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
        const std::string path = (dir_ / pictureName(++count_)).string();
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
        if (status == CAIRO_STATUS_SUCCESS) {
            status = cairo_surface_write_to_png(surface, path.c_str());
        }
        cairo_surface_destroy(surface);
        if (status != CAIRO_STATUS_SUCCESS) error_ = cairoError("cannot write " + path, status);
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
