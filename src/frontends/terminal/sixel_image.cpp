/*
 * Turns an indexed picture into sixel text in memory: libsixel hands its output piece by piece to
 * a callback that gathers it in one string, and a failed step throws, releasing what was already
 * made.
 */
#include "frontends/terminal/sixel_image.h"

#include <sixel.h>

#include <memory>
#include <stdexcept>
#include <vector>

namespace dji {

namespace {

struct OutputUnref {
    void operator()(sixel_output_t* output) const { sixel_output_unref(output); }
};
struct DitherUnref {
    void operator()(sixel_dither_t* dither) const { sixel_dither_unref(dither); }
};

// `text` is the string whose address encodeSixel gives to sixel_output_new.
int append(char* data, int size, void* text) {
    static_cast<std::string*>(text)->append(data, static_cast<size_t>(size));
    return size;
}

void check(SIXELSTATUS status) {
    if (SIXEL_FAILED(status)) {
        throw std::runtime_error(std::string("cannot make a sixel image: ") +
                                 sixel_helper_format_error(status));
    }
}

}  // namespace

std::string encodeSixel(const IndexedImage& image) {
    // Declared before the output, so destroyed after it: the output keeps this address for append.
    std::string text;
    sixel_output_t* rawOutput = nullptr;
    check(sixel_output_new(&rawOutput, append, &text, nullptr));
    const std::unique_ptr<sixel_output_t, OutputUnref> output(rawOutput);
    sixel_dither_t* rawDither = nullptr;
    check(sixel_dither_new(&rawDither, static_cast<int>(image.palette.size()), nullptr));
    const std::unique_ptr<sixel_dither_t, DitherUnref> dither(rawDither);
    // Three bytes a colour, in index order: 16 colours make 48 bytes, matching the count given to
    // sixel_dither_new.
    std::vector<unsigned char> palette;
    for (const Rgb& colour : image.palette) {
        palette.insert(palette.end(), {colour.red, colour.green, colour.blue});
    }
    sixel_dither_set_palette(dither.get(), palette.data());
    sixel_dither_set_pixelformat(dither.get(), SIXEL_PIXELFORMAT_PAL8);
    // libsixel takes the pixels as writable; it gets a copy.
    std::vector<unsigned char> pixels(image.indices.begin(), image.indices.end());
    // No length is passed, so `indices` must hold at least width x height entries.
    check(sixel_encode(pixels.data(), image.width, image.height, 8, dither.get(), output.get()));
    return text;
}

}  // namespace dji
