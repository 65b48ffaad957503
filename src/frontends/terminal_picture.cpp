/*
 * Turns a page of colour indices into half-block cells, and works out where the screen sits in a
 * terminal, how large a cell is and which colour number to use. renderPage has scaleImage make two
 * pixel rows for each cell row, then pairs them. The functions that read terminal replies split
 * them with the same parameters helper. Nothing here does terminal input or output or keeps state
 * between calls; input that gives no result ends as an empty picture, an empty optional or false.
 */
#include "frontends/terminal_picture.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <utility>

#include "pc/text_screen.h"

namespace dji {

namespace {

using Counts = std::array<int, 16>;

constexpr char32_t kUpperHalfBlock = U'\u2580';

// The attribute most pixels have; ties go to the lower one.
uint8_t dominantAttribute(const IndexedImage& image) {
    Counts counts{};
    for (const uint8_t index : image.indices) {
        // The mask keeps the index within the 16 counters.
        ++counts[index & 15];
    }
    // max_element returns the first of equal maxima, which is what gives ties to the lower
    // attribute.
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
        // Runs from 8 for colour 232 to 238 for colour 255, so it holds neither pure black nor
        // pure white.
        const auto grey = static_cast<uint8_t>(8 + 10 * (number - 232));
        return {grey, grey, grey};
    }
    const auto level = [](int step) {
        return static_cast<uint8_t>(step == 0 ? 0 : 55 + 40 * step);
    };
    const int cube = number - 16;
    // Red is the highest base-6 digit and blue the lowest: 196 is 180 into the cube, digits 5, 0,
    // 0, so red 255 with no green or blue.
    return {level(cube / 36), level(cube / 6 % 6), level(cube % 6)};
}

// The numbers of a control sequence's parameters "N;N;...", -1 for one that is not a number.
std::vector<int> parameters(std::string_view params) {
    std::vector<int> values;
    // The `<=` lets an empty string, or the empty part after a last ';', still give one entry of
    // -1.
    for (size_t start = 0; start <= params.size();) {
        const size_t end = std::min(params.find(';', start), params.size());
        int value = 0;
        const auto [ptr, error] =
            std::from_chars(params.data() + start, params.data() + end, value);
        values.push_back(error == std::errc() && ptr == params.data() + end ? value : -1);
        start = end + 1;
    }
    return values;
}

int distance(Rgb a, Rgb b) {
    // The root is left out because distances are only compared with each other.
    const auto square = [](int d) { return d * d; };
    return square(a.red - b.red) + square(a.green - b.green) + square(a.blue - b.blue);
}

}  // namespace

IndexedImage scaleImage(const IndexedImage& image, int width, int height) {
    IndexedImage out;
    out.palette = image.palette;
    if (image.width <= 0 || image.height <= 0 || width <= 0 || height <= 0) {
        return out;
    }
    out.width = width;
    out.height = height;
    out.indices.resize(static_cast<size_t>(width) * height);
    const uint8_t background = dominantAttribute(image);
    // The block of source pixels that target pixel `t` of `size` stands for, at least one.
    const auto block = [](int t, int size, int source) {
        // With 5 source pixels for 2 targets the blocks are 0 to 1 and 2 to 4: no gap, no overlap.
        // With 2 for 4, the max makes each block one pixel wide, so source pixels repeat.
        const int first = t * source / size;
        return std::pair{first, std::max(first + 1, (t + 1) * source / size)};
    };
    for (int ty = 0; ty < height; ++ty) {
        const auto [y0, y1] = block(ty, height, image.height);
        for (int tx = 0; tx < width; ++tx) {
            const auto [x0, x1] = block(tx, width, image.width);
            Counts counts{};
            for (int y = y0; y < y1; ++y) {
                for (int x = x0; x < x1; ++x) {
                    ++counts[image.at(x, y) & 15];
                }
            }
            uint8_t chosen = background;
            int most = 0;
            for (int a = 0; a < 16; ++a) {
                // The background never competes: one pixel of attribute 4 among twenty of
                // background makes the target pixel 4. The strict comparison leaves ties with the
                // lower attribute.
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

PagePicture renderPage(const IndexedImage& image, int cols, int rows) {
    PagePicture picture;
    if (cols <= 0 || rows <= 0) {
        return picture;
    }
    // Asking for 2 * rows pixel rows gives every cell an upper and a lower pixel; an empty image
    // yields 0 x 0 here.
    const IndexedImage pixels = scaleImage(image, cols, 2 * rows);
    picture.cols = cols;
    picture.rows = rows;
    for (int row = 0; row < rows; ++row) {
        for (int col = 0; col < cols; ++col) {
            const uint8_t top = pixels.at(col, 2 * row);
            const uint8_t bottom = pixels.at(col, 2 * row + 1);
            picture.cells.push_back({top == bottom ? U' ' : kUpperHalfBlock, top, bottom});
        }
    }
    return picture;
}

ScreenOrigin screenOrigin(int lines, int cols) {
    // Centres the text screen; a terminal smaller than the screen gets origin 0 instead of a
    // negative one.
    return {std::max(0, (lines - TextScreen::kRows) / 2),
            std::max(0, (cols - TextScreen::kCols) / 2)};
}

std::optional<Click> screenCellAt(ScreenOrigin origin, int line, int col) {
    const int row = line - origin.row;
    const int column = col - origin.col;
    // Checked before the casts below, which would wrap a negative or large value into a plausible
    // cell.
    if (row < 0 || row >= TextScreen::kRows || column < 0 || column >= TextScreen::kCols) {
        return std::nullopt;
    }
    return Click{static_cast<uint8_t>(row), static_cast<uint8_t>(column)};
}

std::optional<CellSize> repliedCellSize(std::string_view reply, int lines, int cols) {
    // The last answer of a kind counts; a cell answer beats a text area answer.
    std::optional<CellSize> cell;
    std::optional<CellSize> area;
    for (size_t at = reply.find("\x1b["); at != std::string_view::npos;
         at = reply.find("\x1b[", at + 1)) {
        const std::string_view rest = reply.substr(at + 2);
        // Finds the final byte of the sequence; one that is cut off or ends in anything but 't' is
        // skipped and the search goes on.
        const size_t end = rest.find_first_not_of("0123456789;");
        if (end == std::string_view::npos || rest[end] != 't') {
            continue;
        }
        const std::vector<int> values = parameters(rest.substr(0, end));
        if (values.size() != 3 || values[1] <= 0 || values[2] <= 0) {
            continue;
        }
        // Replies give height before width, CellSize takes width first: "6;20;10" becomes 10 wide,
        // 20 high.
        if (values[0] == 6) {
            cell = CellSize{values[2], values[1]};
        } else if (values[0] == 4 && lines > 0 && cols > 0 && values[2] >= cols &&
                   values[1] >= lines) {
            // The checks above keep both quotients at 1 or more: "4;480;800" on 24 lines of 80
            // columns gives 10 by 20.
            area = CellSize{values[2] / cols, values[1] / lines};
        }
    }
    return cell ? cell : area;
}

std::optional<CellSize> cellSize(int lines, int cols, int xpixels, int ypixels,
                                 std::optional<CellSize> replied) {
    // The window's own pixel size wins; a terminal that reports 0 pixels falls through to the
    // reply.
    if (lines > 0 && cols > 0 && xpixels >= cols && ypixels >= lines) {
        return CellSize{xpixels / cols, ypixels / lines};
    }
    return replied;
}

TerminalColour terminalColour(Rgb colour, int colours) {
    const auto nearest = [colour](int first, int last, auto valueOf) {
        int best = first;
        for (int n = first + 1; n <= last; ++n) {
            // Only a strictly nearer colour replaces the best, so equal distances keep the lower
            // number.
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
    // Colour 12 becomes 4 with the bright flag set.
    return {ansi & 7, ansi >= 8};
}

bool offersSixel(std::string_view reply) {
    // The last such reply is the one read, whatever came before it.
    const size_t start = reply.rfind("\x1b[?");
    if (start == std::string_view::npos) {
        return false;
    }
    std::string_view params = reply.substr(start + 3);
    const size_t end = params.find('c');
    if (end == std::string_view::npos) {
        return false;
    }
    const std::vector<int> values = parameters(params.substr(0, end));
    // Whole numbers are compared, so 64 or 14 does not count as 4.
    return std::ranges::find(values, 4) != values.end();
    return false;
}

}  // namespace dji
