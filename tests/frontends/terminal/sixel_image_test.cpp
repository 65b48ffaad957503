/*
 * Encodes a small indexed image as sixel data, decodes it again with libsixel and compares the two
 * pixel by pixel. The comparison goes through both palettes to the colours, because the decoder
 * may number its colours differently from the image.
 */
#include "frontends/terminal/sixel_image.h"

#include <gtest/gtest.h>
#include <sixel.h>

#include <cstdlib>
#include <string>

#include "pc/vga.h"

namespace dji {
namespace {

TEST(EncodeSixel, DecodesBackToTheSameColouredPixels) {
    IndexedImage image;
    image.width = 37;
    image.height = 13;  // not a whole number of six-pixel bands
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            // Colours run in threes along a row and shift by 5 on each row, so all 16 indices
            // occur; pixel (3, 1) gives 1 + 5 = 6, the palette entry replaced below.
            image.indices.push_back(static_cast<uint8_t>((x / 3 + y * 5) % 16));
        }
    }
    image.palette = paletteTo8Bit(Vga::defaultPalette());
    image.palette[6] = {0x12, 0x34, 0x56};  // not a colour the cube would guess
    std::string sixel = encodeSixel(image);
    ASSERT_TRUE(sixel.starts_with("\x1bP")) << sixel.substr(0, 8);
    ASSERT_TRUE(sixel.ends_with("\x1b\\"));

    unsigned char* pixels = nullptr;
    unsigned char* palette = nullptr;
    int width = 0;
    int height = 0;
    int colours = 0;
    ASSERT_TRUE(SIXEL_SUCCEEDED(sixel_decode_raw(reinterpret_cast<unsigned char*>(sixel.data()),
                                                 static_cast<int>(sixel.size()), &pixels, &width,
                                                 &height, &palette, &colours, nullptr)));
    ASSERT_EQ(width, image.width);
    ASSERT_EQ(height, image.height);
    int wrong = 0;
    for (int i = 0; i < width * height; ++i) {
        const Rgb expected = image.palette[image.indices[i]];
        // The decoded palette holds three bytes per colour. As an example of the rounding, 0x34 is
        // 52, about 20.4 percent; stored as 20 percent it comes back as 51.
        const unsigned char* got = palette + 3 * pixels[i];
        // Sixel colour registers hold percentages, so a value may be off by a little.
        wrong += std::abs(got[0] - expected.red) > 2 || std::abs(got[1] - expected.green) > 2 ||
                 std::abs(got[2] - expected.blue) > 2;
    }
    EXPECT_EQ(wrong, 0);
    std::free(pixels);
    std::free(palette);
}

}  // namespace
}  // namespace dji
