/*
 * Turns a 16-colour page into terminal cells, places pages and the text screen in a terminal, fits
 * colours to what it can show, and reads its answers to queries. renderPage takes a page apart in
 * a fixed order: glyphs claim cells first, dotted lines are marked next, and the remaining pixels
 * go through scaleImage and pixelCell. The placing functions share pageShapeWithin and
 * screenOrigin, so pages and text are centred alike. The reply readers share one parameter parser
 * that marks malformed numbers instead of failing. Apart from a glyph table that glyphAt builds on
 * first use, nothing is kept between calls.
 */
#include "frontends/terminal/terminal_picture.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <map>
#include <span>
#include <utility>

#include "pc/font.h"
#include "pc/text_screen.h"
#include "pc/vga.h"

namespace dji {

namespace {

using Counts = std::array<int, 16>;

// Text on a page, as the VGA draws it.
constexpr uint8_t kTextInk = 15;
constexpr uint8_t kTextPaper = 0;
constexpr char32_t kMiddleDot = U'\u00B7';

// The pixels of a terminal cell and the character of each set of them (bit y * across + x
// set for a pixel in the foreground). Blocks tile a cell, so one all of a colour can be a
// blank in that colour; braille dots do not, and a bar that fills cells stays in dots.
struct CellShape {
    int across;
    int down;
    char32_t (*character)(unsigned bits);
    bool tiles;
};

constexpr std::array<char32_t, 4> kHalves = {U' ', U'\u2580', U'\u2584', U'\u2588'};
// Indexed by the set of foreground pixels: 1 is upper left, 2 upper right, 4 lower left and 8
// lower right. Index 6 is thus the diagonal U+259E. The order must match the bits that pixelCell
// builds.
constexpr std::array<char32_t, 16> kQuadrants = {
    U' ',      U'\u2598', U'\u259D', U'\u2580', U'\u2596', U'\u258C', U'\u259E', U'\u259B',
    U'\u2597', U'\u259A', U'\u2590', U'\u259C', U'\u2584', U'\u2599', U'\u259F', U'\u2588',
};
// Braille numbers its dots down the left column, down the right, then the bottom row.
constexpr std::array<unsigned, 8> kBrailleDots = {0x01, 0x08, 0x02, 0x10, 0x04, 0x20, 0x40, 0x80};

CellShape cellShape(PixelCells pixels) {
    switch (pixels) {
    case PixelCells::quadrant:
        return {2, 2, [](unsigned bits) { return kQuadrants[bits]; }, true};
    case PixelCells::braille:
        return {2, 4,
                [](unsigned bits) {
                    unsigned dots = 0;
                    // The bits come row by row while braille counts down the columns, so each is
                    // translated. Bit 1, the top right pixel, becomes 0x08 and alone gives U+2808.
                    for (size_t i = 0; i < kBrailleDots.size(); ++i) {
                        dots |= (bits >> i & 1) != 0 ? kBrailleDots[i] : 0;
                    }
                    return dots == 0 ? U' ' : static_cast<char32_t>(0x2800 + dots);
                },
                false};
    case PixelCells::half:
        break;
    }
    return {1, 2, [](unsigned bits) { return kHalves[bits]; }, true};
}

Counts countsOf(std::span<const uint8_t> attributes) {
    Counts counts{};
    for (const uint8_t a : attributes) {
        ++counts[a & 15];
    }
    return counts;
}

// The attribute counted most often other than `except`, ties going to the lower one;
// `except` when there is no other.
uint8_t mostCounted(const Counts& counts, uint8_t except = 16) {
    // The default 16 excludes no attribute and comes back only when all counts are zero, as for an
    // image without pixels.
    uint8_t chosen = except;
    int most = 0;
    for (size_t a = 0; a < counts.size(); ++a) {
        if (a != except && counts[a] > most) {
            most = counts[a];
            chosen = static_cast<uint8_t>(a);
        }
    }
    return chosen;
}

// The page's background: its most frequent attribute.
uint8_t backgroundOf(const IndexedImage& image) { return mostCounted(countsOf(image.indices)); }

// The cell of these pixels: the page's background behind where it has any or the cell's
// shapes do not tile, else its most frequent colour; the most frequent of the others in front.
PageCell pixelCell(std::span<const uint8_t> pixels, uint8_t background, const CellShape& shape) {
    const Counts counts = countsOf(pixels);
    // With background 0, quadrant pixels 1, 1, 1, 4 hold no background, so 1 goes behind and 4 in
    // front as the lower right block. Braille would keep 0 behind and set all its dots in the more
    // frequent colour.
    const uint8_t back = counts[background] > 0 || !shape.tiles ? background : mostCounted(counts);
    unsigned bits = 0;
    for (size_t i = 0; i < pixels.size(); ++i) {
        // Whatever differs from the back colour is set, so a cell of three or more colours is
        // drawn in two and keeps its shape rather than its minor colours.
        bits |= pixels[i] != back ? 1u << i : 0;
    }
    if (bits == 0) {
        return {U' ', back, back};
    }
    return {shape.character(bits), mostCounted(counts, back), back};
}

// True when the 8 x 16 cell (`col`, `row`) of a page is all text paper: a blank between words.
bool blankAt(const IndexedImage& image, int col, int row) {
    // Does no bounds check: renderPage asks only about the column between two cells that glyphAt
    // has already found inside the image.
    for (int y = row * kGlyphHeight; y < (row + 1) * kGlyphHeight; ++y) {
        for (int x = col * kGlyphWidth; x < (col + 1) * kGlyphWidth; ++x) {
            if (image.at(x, y) != kTextPaper) {
                return false;
            }
        }
    }
    return true;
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
        // The ramp runs from 8 at 232 to 238 at 255 in steps of 10.
        const auto grey = static_cast<uint8_t>(8 + 10 * (number - 232));
        return {grey, grey, grey};
    }
    const auto level = [](int step) {
        return static_cast<uint8_t>(step == 0 ? 0 : 55 + 40 * step);
    };
    const int cube = number - 16;
    // The number is 16 + 36 * red + 6 * green + blue in steps of 0 to 5. Number 208 leaves 192,
    // which splits into 5, 2 and 0, or the levels 255, 135 and 0.
    return {level(cube / 36), level(cube / 6 % 6), level(cube % 6)};
}

// The numbers of a control sequence's parameters "N;N;...", -1 for one that is not a number.
std::vector<int> parameters(std::string_view params) {
    std::vector<int> values;
    // The test is <= so that an empty field at the end still counts: "4;" gives 4 and -1, and an
    // empty string gives a single -1. Callers that check the number of values rely on this.
    for (size_t start = 0; start <= params.size();) {
        const size_t end = std::min(params.find(';', start), params.size());
        int value = 0;
        const auto [ptr, error] =
            std::from_chars(params.data() + start, params.data() + end, value);
        // The whole field must be used up, so "6x" is -1, and so is a number too large for an int.
        values.push_back(error == std::errc() && ptr == params.data() + end ? value : -1);
        start = end + 1;
    }
    return values;
}

// The largest width and height of the page's shape within `width` x `height`.
std::pair<int, int> pageShapeWithin(int width, int height) {
    // Whichever side is scarcer decides: within 1000 x 600 the height allows 600 * 640 / 480 = 800
    // across, which gives 800 x 600.
    const int across = std::min(width, height * Vga::kWidth / Vga::kHeight);
    return {across, across * Vga::kHeight / Vga::kWidth};
}

// The squared distance is enough because results are only compared with each other. The 8-bit
// channels widen to int before the subtraction, so negative differences are fine.
int distance(Rgb a, Rgb b) {
    const auto square = [](int d) { return d * d; };
    return square(a.red - b.red) + square(a.green - b.green) + square(a.blue - b.blue);
}

}  // namespace

IndexedImage scaleImage(const IndexedImage& image, int width, int height) {
    IndexedImage out;
    out.palette = image.palette;
    // Also keeps the divisions by size below from dividing by zero. The result then has the
    // palette but no pixels.
    if (image.width <= 0 || image.height <= 0 || width <= 0 || height <= 0) {
        return out;
    }
    out.width = width;
    out.height = height;
    out.indices.resize(static_cast<size_t>(width) * height);
    const uint8_t background = backgroundOf(image);
    // The block of source pixels that target pixel `t` of `size` stands for, at least one.
    const auto block = [](int t, int size, int source) {
        // Blocks meet without gap or overlap when shrinking: 5 source pixels on 2 targets are 0 to
        // 1 and 2 to 4. When enlarging, the end could equal the start, and the max keeps one pixel
        // in the block.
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
            // The background is the whole picture's, not the block's, so one line pixel among many
            // background pixels wins the block.
            const uint8_t chosen = mostCounted(counts, background);
            out.indices[static_cast<size_t>(ty) * width + tx] = chosen;
        }
    }
    return out;
}

std::optional<uint8_t> glyphAt(const IndexedImage& image, int col, int row) {
    // Every glyph but the blank ones (0, 32 and 255), by its pixels; the lowest code of two
    // alike.
    static const std::map<Glyph, uint8_t> kGlyphs = [] {
        std::map<Glyph, uint8_t> glyphs;
        // Counts down so that a lower code overwrites a higher one with the same pixels.
        for (int code = 255; code >= 0; --code) {
            const Glyph& glyph = cp437Font()[static_cast<size_t>(code)];
            if (std::ranges::any_of(glyph, [](uint8_t bits) { return bits != 0; })) {
                glyphs[glyph] = static_cast<uint8_t>(code);
            }
        }
        return glyphs;
    }();
    const int left = col * kGlyphWidth;
    const int top = row * kGlyphHeight;
    // Has to come before the pixel loop, which reads the image at these positions without further
    // checks.
    if (col < 0 || row < 0 || left + kGlyphWidth > image.width ||
        top + kGlyphHeight > image.height) {
        return std::nullopt;
    }
    Glyph glyph{};
    for (int y = 0; y < kGlyphHeight; ++y) {
        for (int x = 0; x < kGlyphWidth; ++x) {
            const uint8_t pixel = image.at(left + x, top + y);
            if (pixel == kTextInk) {
                // The leftmost pixel is the high bit of a glyph row: x = 0 sets 0x80 and x = 7
                // sets 0x01.
                glyph[static_cast<size_t>(y)] |= static_cast<uint8_t>(0x80 >> x);
            } else if (pixel != kTextPaper) {
                return std::nullopt;
            }
        }
    }
    const auto found = kGlyphs.find(glyph);
    return found == kGlyphs.end() ? std::nullopt : std::optional<uint8_t>(found->second);
}

std::vector<DottedLine> dottedLines(const IndexedImage& image) {
    const uint8_t background = backgroundOf(image);
    // The attributes of each row, a bit each.
    std::vector<uint16_t> present(static_cast<size_t>(image.height) + 2);
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            present[static_cast<size_t>(y) + 1] |=
                static_cast<uint16_t>(1 << (image.at(x, y) & 15));
        }
    }
    std::vector<DottedLine> lines;
    for (int y = 0; y < image.height; ++y) {
        // The rows are stored one place down, with an empty entry at either end, so the first and
        // last rows can look at their neighbours without a special case.
        const size_t at = static_cast<size_t>(y) + 1;
        // Keeps the attributes found on this row but on neither neighbour. If the row holds 0 and
        // 7, the row above 0 and 15 and the row below only 0, just bit 7 remains.
        const auto alone = static_cast<uint16_t>(present[at] & ~present[at - 1] & ~present[at + 1] &
                                                 ~(1 << background));
        for (int a = 0; a < 16; ++a) {
            if ((alone & (1 << a)) == 0) {
                continue;
            }
            DottedLine line{y, -1, -1, static_cast<uint8_t>(a)};
            int dots = 0;
            bool touching = false;
            for (int x = 0; x < image.width; ++x) {
                if ((image.at(x, y) & 15) == a) {
                    touching = touching || line.right == x - 1;
                    line.left = dots++ == 0 ? x : line.left;
                    line.right = x;
                }
            }
            if (!touching && dots >= DottedLine::kMinDots) {
                lines.push_back(line);
            }
        }
    }
    return lines;
}

std::optional<PixelCells> pixelCellsNamed(std::string_view name) {
    if (name == "half") return PixelCells::half;
    if (name == "quadrant") return PixelCells::quadrant;
    if (name == "braille") return PixelCells::braille;
    return std::nullopt;
}

PixelCells bestPixelCells(const std::optional<std::vector<char32_t>>& consoleFont,
                          std::string_view term) {
    // Without a font to look in, the name decides. The prefix test also takes in variants such as
    // "linux-16color".
    if (!consoleFont) {
        return term.starts_with("linux") ? PixelCells::half : PixelCells::quadrant;
    }
    // One missing block rules quadrants out for the whole page. The space is exempt, since a font
    // need not list it for a blank to show.
    const bool quadrants = std::ranges::all_of(kQuadrants, [&](char32_t ch) {
        return ch == U' ' || std::ranges::find(*consoleFont, ch) != consoleFont->end();
    });
    return quadrants ? PixelCells::quadrant : PixelCells::half;
}

PagePicture renderPage(const IndexedImage& image, int cols, int rows, PixelCells pixels) {
    PagePicture picture;
    if (cols <= 0 || rows <= 0 || image.width <= 0 || image.height <= 0) {
        return picture;
    }
    picture.cols = cols;
    picture.rows = rows;
    picture.cells.resize(static_cast<size_t>(cols) * rows);
    const uint8_t background = backgroundOf(image);
    // Gives the index of the cell a page pixel falls in. With 80 columns on a page 640 wide, x =
    // 100 lies in column 12.
    const auto cellOf = [&](int x, int y) {
        return static_cast<size_t>(y * rows / image.height) * cols + x * cols / image.width;
    };
    // What is left to show as pixels: the glyphs and the dots are shown otherwise.
    IndexedImage rest = image;
    // Paints with the background so that scaleImage passes over these pixels. Clearing only adds
    // to the most frequent attribute and takes from the others, so scaleImage finds the same
    // background in rest as was found in image.
    const auto clear = [&](int x, int y) {
        rest.indices[static_cast<size_t>(y) * rest.width + x] = background;
    };
    std::vector<bool> text(picture.cells.size());
    for (int row = 0; row < image.height / kGlyphHeight; ++row) {
        const int line = (row * kGlyphHeight + kGlyphHeight / 2) * rows / image.height;
        int last = -1;  // the column of the run's last glyph, -1 before the first
        int next = 0;   // the cell of the run's next character
        for (int col = 0; col < image.width / kGlyphWidth; ++col) {
            const std::optional<uint8_t> glyph = glyphAt(image, col, row);
            if (!glyph) {
                continue;
            }
            // glyphAt gives nullopt for a blank as for a drawing, so the skipped column must be
            // checked to be blank before the run goes on across it.
            const bool runsOn =
                last >= 0 && (col == last + 1 || (col == last + 2 && blankAt(image, col - 1, row)));
            // Within a run the cell advances by page columns instead of being scaled. On 100
            // columns a run from column 10 starts at cell 12, and its glyph at column 13 goes to
            // cell 15, where scaling alone would put it at 16 and widen the gap.
            next = runsOn ? next + col - last : col * kGlyphWidth * cols / image.width;
            last = col;
            const size_t cell = static_cast<size_t>(line) * cols + next;
            // A run can be pushed past the right edge, and the index is only good while next is
            // below cols. A character that gets no cell is still cleared below, so it does not
            // turn up as stray blocks.
            if (next < cols && !text[cell]) {
                text[cell] = true;
                picture.cells[cell] = {cp437ToUnicode(*glyph), kTextInk, kTextPaper};
            }
            for (int y = 0; y < kGlyphHeight; ++y) {
                for (int x = 0; x < kGlyphWidth; ++x) {
                    clear(col * kGlyphWidth + x, row * kGlyphHeight + y);
                }
            }
        }
    }
    std::vector<std::optional<uint8_t>> dotted(picture.cells.size());
    for (const DottedLine& line : dottedLines(image)) {
        for (int x = line.left; x <= line.right; ++x) {
            // Only the line's own dots are removed. Pixels of other attributes on the same row
            // stay in rest and are drawn as usual.
            if ((image.at(x, line.y) & 15) == line.attribute) {
                clear(x, line.y);
            }
            // Cells between two dots are marked as well, so the line shows unbroken where its dots
            // are further apart than the cells. Where two lines cross one cell, the upper one
            // keeps it, as lines come from the top down.
            std::optional<uint8_t>& dot = dotted[cellOf(x, line.y)];
            dot = dot ? dot : line.attribute;
        }
    }
    const CellShape shape = cellShape(pixels);
    // Scaled so that one pixel of the result is one part of a cell: 80 x 24 cells of quadrants
    // need 160 x 48.
    const IndexedImage scaled = scaleImage(rest, cols * shape.across, rows * shape.down);
    std::vector<uint8_t> sub(static_cast<size_t>(shape.across * shape.down));
    for (int row = 0; row < rows; ++row) {
        for (int col = 0; col < cols; ++col) {
            const size_t cell = static_cast<size_t>(row) * cols + col;
            if (text[cell]) {
                continue;
            }
            for (int y = 0; y < shape.down; ++y) {
                for (int x = 0; x < shape.across; ++x) {
                    // Row by row, the order in which pixelCell numbers its bits.
                    sub[static_cast<size_t>(y * shape.across + x)] =
                        scaled.at(col * shape.across + x, row * shape.down + y);
                }
            }
            // A dotted line gives way to anything else in the cell, so curves and bars crossing it
            // are not broken.
            const bool empty = std::ranges::all_of(sub, [&](uint8_t a) { return a == background; });
            picture.cells[cell] = empty && dotted[cell]
                                      ? PageCell{kMiddleDot, *dotted[cell], background, true}
                                      : pixelCell(sub, background, shape);
        }
    }
    return picture;
}

int foldedRow(const TextScreen& text) {
    // How much a row shows: 0 nothing, 1 the sides of frames, 2 frame lines, 3 text.
    const auto shows = [&](int row) {
        int most = 0;
        for (int col = 0; col < TextScreen::kCols; ++col) {
            const Cell& cell = text.at(row, col);
            const bool blank = cell.ch == 0 || cell.ch == ' ' || cell.ch == 255;
            const bool side = cell.ch == 179 || cell.ch == 186;  // │ ║
            const bool frame = cell.ch >= 179 && cell.ch <= 218;
            // Column 0 stands for the row's own background. A blank on another one is visible, as
            // in a highlighted bar, and counts 2 rather than 0.
            const bool ground = cell.attr >> 4 == text.at(row, 0).attr >> 4;
            const int cellShows = blank && ground             ? 0
                                  : (blank || side) && ground ? 1
                                  : blank || frame            ? 2
                                                              : 3;
            most = std::max(most, cellShows);
        }
        return most;
    };
    int folded = -1;
    int least = 4;
    // Going up from the bottom with a strict comparison leaves the lowest of equal rows chosen. As
    // least starts above the highest score of 3, the first row without the cursor is always taken
    // and the result is a real row.
    for (int row = TextScreen::kRows - 1; row >= 0; --row) {
        if (row != text.cursorRow() && shows(row) < least) {
            least = shows(row);
            folded = row;
        }
    }
    return folded;
}

std::optional<int> ScreenOrigin::lineOf(int screenRow) const {
    if (folded && screenRow == *folded) {
        return std::nullopt;
    }
    return row + screenRow - (folded && screenRow > *folded ? 1 : 0);
}

ScreenOrigin screenOrigin(int lines, int cols) {
    return {std::max(0, (lines - TextScreen::kRows) / 2),
            std::max(0, (cols - TextScreen::kCols) / 2), std::nullopt};
}

ScreenOrigin textOrigin(const TextScreen& text, int lines, int cols) {
    ScreenOrigin origin = screenOrigin(lines, cols);
    // Folds at exactly this height. On fewer lines nothing is folded, and the screen runs off the
    // bottom.
    if (lines == kLeastLines) {
        origin.folded = foldedRow(text);
    }
    return origin;
}

std::optional<Click> screenCellAt(ScreenOrigin origin, int line, int col) {
    const int shown = line - origin.row;
    const int column = col - origin.col;
    if (shown < 0 || shown >= origin.lines() || column < 0 || column >= TextScreen::kCols) {
        return std::nullopt;
    }
    // Undoes the shift of ScreenOrigin::lineOf, and the two must change together: with row 20
    // folded, the twentieth line below the origin is row 21.
    const int row = shown + (origin.folded && shown >= *origin.folded ? 1 : 0);
    return Click{static_cast<uint8_t>(row), static_cast<uint8_t>(column)};
}

std::optional<CellSize> repliedCellSize(std::string_view reply, int lines, int cols) {
    // The last answer of a kind counts; a cell answer beats a text area answer.
    std::optional<CellSize> cell;
    std::optional<CellSize> area;
    for (size_t at = reply.find("\x1b["); at != std::string_view::npos;
         at = reply.find("\x1b[", at + 1)) {
        const std::string_view rest = reply.substr(at + 2);
        const size_t end = rest.find_first_not_of("0123456789;");
        // Skips answers of other kinds and ones cut short, as the reply may hold several answers
        // in a row.
        if (end == std::string_view::npos || rest[end] != 't') {
            continue;
        }
        const std::vector<int> values = parameters(rest.substr(0, end));
        if (values.size() != 3 || values[1] <= 0 || values[2] <= 0) {
            continue;
        }
        if (values[0] == 6) {
            // The answer names the height before the width: "6;16;8t" is a cell 8 wide and 16
            // high.
            cell = CellSize{values[2], values[1]};
        } else if (values[0] == 4 && lines > 0 && cols > 0 && values[2] >= cols &&
                   values[1] >= lines) {
            // An area of 600 high and 800 wide on 25 lines of 80 columns gives cells of 10 x 24.
            // The test above ensures at least one pixel each way, so later divisions by the cell
            // size cannot meet a zero.
            area = CellSize{values[2] / cols, values[1] / lines};
        }
    }
    return cell ? cell : area;
}

std::optional<CellSize> cellSize(int lines, int cols, int xpixels, int ypixels,
                                 std::optional<CellSize> replied) {
    // A terminal that does not tell its pixels leaves them 0, which fails here and falls back to
    // the reply.
    if (lines > 0 && cols > 0 && xpixels >= cols && ypixels >= lines) {
        return CellSize{xpixels / cols, ypixels / lines};
    }
    return replied;
}

PageArea pageCells(int lines, int cols, std::optional<CellSize> cell) {
    const CellSize shape = cell.value_or(CellSize{1, 2});
    const auto [width, height] = pageShapeWithin(cols * shape.width, lines * shape.height);
    // Adding half a cell rounds to the nearest. The lower bound then widens the page beyond its
    // shape: 24 lines of 120 columns with cells of 1 x 2 would give 64 across, but 80 are used and
    // the page starts at column 20.
    const int across = std::clamp((width + shape.width / 2) / shape.width,
                                  std::min(cols, TextScreen::kCols), cols);
    const int down = std::min(lines, (height + shape.height / 2) / shape.height);
    return {(lines - down) / 2, (cols - across) / 2, down, across};
}

SixelPlace sixelPlace(int lines, int cols, std::optional<CellSize> cell) {
    if (!cell) {
        const ScreenOrigin origin = screenOrigin(lines, cols);
        return {origin.row, origin.col, Vga::kWidth, Vga::kHeight};
    }
    const int above = std::max(1, lines - 1);
    const auto [width, height] = pageShapeWithin(cols * cell->width, above * cell->height);
    return {(above * cell->height - height) / 2 / cell->height,
            (cols * cell->width - width) / 2 / cell->width, width, height};
}

TerminalColour terminalColour(Rgb colour, int colours) {
    // Tries the numbers from first to last and keeps the lower one on a tie.
    const auto nearest = [colour](int first, int last, auto valueOf) {
        int best = first;
        for (int n = first + 1; n <= last; ++n) {
            if (distance(colour, valueOf(n)) < distance(colour, valueOf(best))) {
                best = n;
            }
        }
        return best;
    };
    // The VGA's red AA0000 becomes 124 here, whose value is 175, 0, 0.
    if (colours >= 256) {
        return {nearest(16, 255, xtermColour), false};
    }
    const int ansi = nearest(0, 15, [](int n) { return kAnsiColours[n]; });
    if (colours >= 16) {
        return {ansi, false};
    }
    // Splits the 16 into a number and a brightness: 12, the light blue, becomes 4 with bright set.
    // A terminal without colours comes this way too.
    return {ansi & 7, ansi >= 8};
}

CellLook textLook(TerminalColour foreground, TerminalColour background, int colours) {
    CellLook look{foreground.number, background.number, foreground.bright};
    if (colours == 0) {
        // Only the number is compared, so dark grey counts as a dark foreground like black.
        look.reverse = background.number != 0 && foreground.number == 0;
        return look;
    }
    if (colours >= 16) {
        return look;
    }
    const TerminalColour black{0, false};
    // Must be tested before the next case, which paints dark grey as dim white: the shadow has to
    // stay distinct from it.
    if (foreground == black && background == black) {
        look.foreground = 7;
        look.dim = true;
        look.shaded = true;
    } else if ((foreground.number == background.number && foreground.bright != background.bright) ||
               foreground == TerminalColour{0, true}) {
        // Grey: white made dim, or black on white.
        look.foreground = background.number == 7 ? 0 : 7;
        // Bold was set from the foreground's brightness and no longer fits the replaced colour.
        // Dim goes with white only, so black on white stays at full strength.
        look.bold = false;
        look.dim = look.foreground == 7;
    }
    return look;
}

CellLook pageLook(TerminalColour foreground, TerminalColour background, int colours) {
    CellLook look = textLook(foreground, background, colours);
    // Restores the plain colours, which also drops the dim and shaded marks that textLook gave
    // black on black.
    if (look.shaded) {
        look = {foreground.number, background.number};
    }
    look.bold = false;
    return look;
}

// Looks at the last such answer in the reply. Parameters are compared as whole numbers, so "64;22"
// does not count as listing 4.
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
    const std::vector<int> values = parameters(params.substr(0, end));
    return std::ranges::find(values, 4) != values.end();
}

bool endsWithPositionReport(std::string_view reply) {
    const size_t start = reply.rfind("\x1b[");
    if (start == std::string_view::npos || !reply.ends_with('R')) {
        return false;
    }
    const std::vector<int> values = parameters(reply.substr(start + 2, reply.size() - start - 3));
    return values.size() == 2 && values[0] > 0 && values[1] > 0;
}

}  // namespace dji
