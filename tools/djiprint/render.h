#pragma once
#include <filesystem>
#include <memory>
#include <string>

#include "sheet_writer.h"

namespace dji {

// One page of 8.5 by 11 inches per sheet, all in the PDF file at `path`; no file when no
// sheet comes.
std::unique_ptr<SheetWriter> makePdfWriter(const std::filesystem::path& path);

// One 8-bit grayscale PNG per sheet at `dpi` pixels per inch, named by pictureName in `dir`,
// which is created with the first sheet when missing.
std::unique_ptr<SheetWriter> makePngWriter(const std::filesystem::path& dir, int dpi);
// The name of sheet `number`'s picture, from 1: 0001.png, 0002.png, ...
std::string pictureName(int number);

// Frees the font caches that cairo and fontconfig keep for the life of the process, so that
// a leak checker finds nothing at its end. No writer may be alive.
void releaseFontCaches();

}  // namespace dji
