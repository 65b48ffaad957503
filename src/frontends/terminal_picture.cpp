#include "frontends/terminal_picture.h"

#include <algorithm>
#include <array>
#include <charconv>

namespace dji {

namespace {

using Counts = std::array<int, 16>;

// The attribute most pixels have; ties go to the lower one.
uint8_t dominantAttribute(const IndexedImage& image) {
    Counts counts{};
    for (const uint8_t index : image.indices) {
        ++counts[index & 15];
    }
    return static_cast<uint8_t>(std::max_element(counts.begin(), counts.end()) - counts.begin());
}

// The ANSI colours in their order, with the values the VGA gives the same colours.
constexpr std::array<Rgb, 16> kAnsiColours{{
    {0x00, 0x00, 0x00},
    {0xAA, 0x00, 0x00},
    {0x00, 0xAA, 0x00},
    {0xAA, 0x55, 0x00},
    {0x00, 0x00, 0xAA},
    {0xAA, 0x00, 0xAA},
    {0x00, 0xAA, 0xAA},
    {0xAA, 0xAA, 0xAA},
    {0x55, 0x55, 0x55},
    {0xFF, 0x55, 0x55},
    {0x55, 0xFF, 0x55},
    {0xFF, 0xFF, 0x55},
    {0x55, 0x55, 0xFF},
    {0xFF, 0x55, 0xFF},
    {0x55, 0xFF, 0xFF},
    {0xFF, 0xFF, 0xFF},
}};

// The value xterm gives colour `number` of its 6 x 6 x 6 cube (16 to 231) or its grey ramp
// (232 to 255).
Rgb xtermColour(int number) {
    if (number >= 232) {
        const auto grey = static_cast<uint8_t>(8 + 10 * (number - 232));
        return {grey, grey, grey};
    }
    const auto level = [](int step) {
        return static_cast<uint8_t>(step == 0 ? 0 : 55 + 40 * step);
    };
    const int cube = number - 16;
    return {level(cube / 36), level(cube / 6 % 6), level(cube % 6)};
}

int distance(Rgb a, Rgb b) {
    const auto square = [](int d) { return d * d; };
    return square(a.red - b.red) + square(a.green - b.green) + square(a.blue - b.blue);
}

}  // namespace

IndexedImage shrinkImage(const IndexedImage& image, int maxWidth, int maxHeight) {
    IndexedImage out;
    out.palette = image.palette;
    if (image.width <= 0 || image.height <= 0 || maxWidth <= 0 || maxHeight <= 0) {
        return out;
    }
    int width = std::min(maxWidth, image.width);
    int height = std::min(maxHeight, image.height);
    if (static_cast<int64_t>(width) * image.height > static_cast<int64_t>(height) * image.width) {
        width = std::max(1, height * image.width / image.height);
    } else {
        height = std::max(1, width * image.height / image.width);
    }
    out.width = width;
    out.height = height;
    out.indices.resize(static_cast<size_t>(width) * height);
    const uint8_t background = dominantAttribute(image);
    for (int ty = 0; ty < height; ++ty) {
        const int y0 = ty * image.height / height;
        const int y1 = (ty + 1) * image.height / height;
        for (int tx = 0; tx < width; ++tx) {
            const int x0 = tx * image.width / width;
            const int x1 = (tx + 1) * image.width / width;
            Counts counts{};
            for (int y = y0; y < y1; ++y) {
                for (int x = x0; x < x1; ++x) {
                    ++counts[image.at(x, y) & 15];
                }
            }
            uint8_t chosen = background;
            int most = 0;
            for (int a = 0; a < 16; ++a) {
                if (a != background && counts[a] > most) {
                    most = counts[a];
                    chosen = static_cast<uint8_t>(a);
                }
            }
            out.indices[static_cast<size_t>(ty) * width + tx] = chosen;
        }
    }
    return out;
}

BlockPicture renderBlocks(const IndexedImage& image, int cols, int rows) {
    const IndexedImage small = shrinkImage(image, cols, 2 * std::max(rows, 0));
    BlockPicture picture;
    picture.cols = small.width;
    picture.rows = (small.height + 1) / 2;
    // An odd last pixel row leaves the lower halves of the last cells to the background.
    const uint8_t background = dominantAttribute(image);
    for (int row = 0; row < picture.rows; ++row) {
        for (int col = 0; col < picture.cols; ++col) {
            const int lower = 2 * row + 1;
            picture.cells.push_back(
                {small.at(col, 2 * row), lower < small.height ? small.at(col, lower) : background});
        }
    }
    return picture;
}

TerminalColour terminalColour(Rgb colour, int colours) {
    const auto nearest = [colour](int first, int last, auto valueOf) {
        int best = first;
        for (int n = first + 1; n <= last; ++n) {
            if (distance(colour, valueOf(n)) < distance(colour, valueOf(best))) {
                best = n;
            }
        }
        return best;
    };
    if (colours >= 256) {
        return {nearest(16, 255, xtermColour), false};
    }
    const int ansi = nearest(0, 15, [](int n) { return kAnsiColours[n]; });
    if (colours >= 16) {
        return {ansi, false};
    }
    return {ansi & 7, ansi >= 8};
}

bool offersSixel(std::string_view reply) {
    const size_t start = reply.rfind("\x1b[?");
    if (start == std::string_view::npos) {
        return false;
    }
    std::string_view params = reply.substr(start + 3);
    const size_t end = params.find('c');
    if (end == std::string_view::npos) {
        return false;
    }
    params = params.substr(0, end);
    while (!params.empty()) {
        const size_t semicolon = std::min(params.find(';'), params.size());
        int value = 0;
        const std::string_view param = params.substr(0, semicolon);
        const auto [ptr, error] = std::from_chars(param.data(), param.data() + param.size(), value);
        if (error == std::errc() && ptr == param.data() + param.size() && value == 4) {
            return true;
        }
        params.remove_prefix(std::min(semicolon + 1, params.size()));
    }
    return false;
}

}  // namespace dji
