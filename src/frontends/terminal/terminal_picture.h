#pragma once
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "host/picture.h"
#include "pc/pointer.h"
#include "pc/text_screen.h"

namespace dji {

// A picture of attributes 0 to 15 made exactly `width` x `height`. Made smaller, each pixel
// stands for a block of the picture and takes the block's most frequent attribute other than
// the picture's most frequent one (the page's background), so thin lines and small text
// survive; a block of background alone stays background; ties go to the lower attribute.
// Made larger, each pixel takes the one it falls on. The palette is kept.
IndexedImage scaleImage(const IndexedImage& image, int width, int height);

// The code page 437 character whose glyph the 8 x 16 cell (`col`, `row`) of a page shows:
// every pixel of the cell attribute 15 where the glyph has ink and attribute 0 elsewhere, as
// the VGA draws text. nullopt for any other cell, and for a blank one, which shows nothing.
std::optional<uint8_t> glyphAt(const IndexedImage& image, int col, int row);

// A dotted line of a page, such as a grid line: single pixels of one attribute on row `y`,
// no two of them side by side, at least kMinDots of them, with no pixel of that attribute on
// the rows above and below. Its dots run from `left` to `right`.
struct DottedLine {
    static constexpr int kMinDots = 8;
    int y = 0;
    int left = 0;
    int right = 0;
    uint8_t attribute = 0;
    bool operator==(const DottedLine&) const = default;
};
// The dotted lines of a page, from the top down; never of its background (its most frequent
// attribute).
std::vector<DottedLine> dottedLines(const IndexedImage& image);

// How a terminal cell shows the pixels of a graphics page without sixel: two pixels in half
// blocks (every font has them), four in quadrant blocks, eight in braille dots. A cell can
// show two colours, the page's background where it has any.
enum class PixelCells { half, quadrant, braille };
// The choice of a name: "half", "quadrant" or "braille"; nullopt for any other.
std::optional<PixelCells> pixelCellsNamed(std::string_view name);
// The clearest cells that the terminal's font shows: quadrants, else half blocks, which every
// font has. `consoleFont` holds the characters of the Linux console's font where the terminal
// is that console; elsewhere one whose TERM says it is such a console (reached over ssh)
// is taken to have half blocks only, and any other quadrants: terminal emulators draw block
// elements themselves or find them in a fallback font.
PixelCells bestPixelCells(const std::optional<std::vector<char32_t>>& consoleFont,
                          std::string_view term);

// One terminal cell of a graphics page: a character in a foreground and a background
// attribute of the page, dim for a dotted line.
struct PageCell {
    char32_t ch = U' ';
    uint8_t foreground = 0;
    uint8_t background = 0;
    bool dim = false;
    bool operator==(const PageCell&) const = default;
};

struct PagePicture {
    int cols = 0;
    int rows = 0;
    std::vector<PageCell> cells;  // row by row
    const PageCell& at(int row, int col) const {
        return cells[static_cast<size_t>(row) * cols + col];
    }
};

// The page in `cols` x `rows` cells, stretched to fill them so that they can be read:
// - a glyph (glyphAt) shows as its character, 15 on 0, on the row of cells that covers its
//   middle; a run of glyphs (single blanks between words go with it) shows side by side from
//   the cell under its first glyph's left edge, so that on more cells than the page's 80
//   columns its words stay whole; of two characters on one cell the upper left one;
// - a dotted line shows as a dim middle dot in its attribute on each cell it crosses that has
//   nothing else to show;
// - the rest, the pixels less those of the glyphs and the dots, in `pixels` cells
//   (scaleImage to their pixels).
PagePicture renderPage(const IndexedImage& image, int cols, int rows, PixelCells pixels);

// The fewest lines a terminal may have to show the text screen: one row fewer, folded away.
inline constexpr int kLeastLines = TextScreen::kRows - 1;

// The row of the text screen that a terminal of kLeastLines leaves out: the one that shows
// least, never the cursor's, so that all the program wrote stays. First an empty row (blanks
// on one background), then one of blanks and the sides of frames on one background, which
// only makes the boxes a row shorter, then one of blanks and frame lines in any colours, and
// only then one with text; of rows alike the lowest, so that the rows above it stand as they
// do on 25 lines.
int foldedRow(const TextScreen& text);

// Where the 80 x 25 screen starts in a terminal of `lines` x `cols`: centred, at the top left
// of a terminal that is too small; and the row of it left out, if one is.
struct ScreenOrigin {
    int row = 0;
    int col = 0;
    std::optional<int> folded;
    bool operator==(const ScreenOrigin&) const = default;
    // The terminal line of the screen's row `screenRow`; nullopt for the folded one.
    std::optional<int> lineOf(int screenRow) const;
    // The lines the screen takes.
    int lines() const { return folded ? kLeastLines : TextScreen::kRows; }
};
ScreenOrigin screenOrigin(int lines, int cols);
// The same for the text screen `text`, which a terminal of kLeastLines shows without its
// foldedRow.
ScreenOrigin textOrigin(const TextScreen& text, int lines, int cols);

// The text cell under the terminal cell (`line`, `col`) when the screen starts at `origin`;
// nullopt beside the screen.
std::optional<Click> screenCellAt(ScreenOrigin origin, int line, int col);

// The pixels of one terminal cell.
struct CellSize {
    int width = 0;
    int height = 0;
    bool operator==(const CellSize&) const = default;
};
// The cell size in the terminal's answer to the window-size queries: "ESC [ 6 ; H ; W t"
// (CSI 16 t, the cell) or else "ESC [ 4 ; H ; W t" (CSI 14 t, the text area of `lines` x
// `cols` cells). nullopt when neither is there.
std::optional<CellSize> repliedCellSize(std::string_view reply, int lines, int cols);
// The cell size from the terminal's window size in cells and pixels (TIOCGWINSZ), where it
// tells the pixels, else `replied`.
std::optional<CellSize> cellSize(int lines, int cols, int xpixels, int ypixels,
                                 std::optional<CellSize> replied);

// A colour as a terminal of `colours` colours shows it: a colour number, and on terminals of
// 8 colours whether the bright half is meant, which the bold attribute gives a foreground.
struct TerminalColour {
    int number = 0;
    bool bright = false;
    bool operator==(const TerminalColour&) const = default;
};
// With 256 colours or more: the nearest of the colour cube and the grey ramp (16 to 255),
// whose values are fixed, unlike the user's own theme of 0 to 15. With 16 or 8: the nearest
// of the 16 ANSI colours taken as the VGA shows them (8 keeps the low three bits).
TerminalColour terminalColour(Rgb colour, int colours);

// How a cell shows in the terminal: colour numbers as terminalColour gives them, and the
// attributes that go with them.
struct CellLook {
    int foreground = 0;
    int background = 0;
    bool bold = false;
    bool dim = false;
    bool reverse = false;  // without colours: a light cell
    bool shaded = false;   // a light shade stands for the cell's character
    bool operator==(const CellLook&) const = default;
};
// A text screen cell in these colours, terminalColour's for `colours` (for 8 where `colours`
// is 0, a terminal without colours, where a dark foreground on a light background is
// reverse video). 16 colours and more show as they are. On 8, a bright foreground is bold,
// and what would vanish there shows: dark grey, which is bold black, as dim white; a
// foreground of its background's colour (black on dark grey, the frames) as dim white, or
// black on white; black on black (the shadows), which dark grey now looks like, as a dim
// light shade.
CellLook textLook(TerminalColour foreground, TerminalColour background, int colours);
// The same for a cell of a graphics page: never bold, which would light the foreground's part
// of a block alone, and never shaded, so that a black page stays black.
CellLook pageLook(TerminalColour foreground, TerminalColour background, int colours);

// Where a chart page stands in the terminal, in cells: from line `row` and column `col`,
// `rows` x `cols` of them.
struct PageArea {
    int row = 0;
    int col = 0;
    int rows = 0;
    int cols = 0;
    bool operator==(const PageArea&) const = default;
};
// A page in the cells of a terminal of `lines` x `cols` whose cells are `cell` (unknown, twice
// as tall as wide): the largest area of the page's shape, centred, but as wide as the page's
// 80 columns of text where the terminal is, so that none of its characters is lost.
PageArea pageCells(int lines, int cols, std::optional<CellSize> cell);

// A page as a sixel image: its size in pixels and the cell of its top left corner.
struct SixelPlace {
    int row = 0;
    int col = 0;
    int width = 0;
    int height = 0;
    bool operator==(const SixelPlace&) const = default;
};
// The largest of the page's shape in a terminal of `lines` x `cols` cells of `cell` less its
// last line, centred: a terminal moves the cursor below an image, which on the last line
// would scroll the screen. Where the cell size is unknown, the page's own 640 x 480 where the
// text screen starts.
SixelPlace sixelPlace(int lines, int cols, std::optional<CellSize> cell);

// True when a reply to the primary device attributes query (ESC [ c), such as
// "ESC [ ? 62 ; 4 ; 22 c", lists 4 (sixel graphics) among its parameters.
bool offersSixel(std::string_view reply);

// True when what the terminal sent ends with an answer to the cursor position query
// (ESC [ 6 n), "ESC [ row ; col R": asked after the others, it is the last answer there is.
bool endsWithPositionReport(std::string_view reply);

}  // namespace dji
