#pragma once
#include <cstddef>
#include <filesystem>
#include <memory>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "sheet_writer.h"

namespace dji {

// A PDF of sheets made with the standard library alone, for builds without cairo: the pages
// of makePdfWriter (8.5 by 11 inches, the same shapes in the same places), with the text in
// the Courier that every PDF reader has, squeezed to its cells as cairo's type is. A
// character Courier lacks is drawn as its code page 437 glyph. Shapes that meet are merged
// into one rectangle, as are characters of a line that follow one another.
class PlainPdf {
public:
    // Written to `out` a page at a time, as the sheets come; nothing before the first.
    explicit PlainPdf(std::ostream& out) : out_(out) {}

    void add(const Sheet& sheet);
    // The page tree and the cross-reference table, when a sheet came.
    void end();

private:
    void write(std::string_view text);
    void object(size_t number, std::string_view body);

    std::ostream& out_;
    size_t written_ = 0;
    std::vector<size_t> offsets_;  // of objects 1, 2, ..., 0 for one not yet written
    size_t pages_ = 0;
};

// The sheets as PlainPdf writes them in the file at `path`, made with the first sheet.
std::unique_ptr<SheetWriter> makePlainPdfWriter(const std::filesystem::path& path);

}  // namespace dji
