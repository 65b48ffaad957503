#pragma once
#include <string>

#include "host/picture.h"

namespace dji {

// The picture as a sixel image, from the device control string's introducer to its string
// terminator, with the picture's palette as its colour registers. Throws std::runtime_error
// when libsixel fails.
std::string encodeSixel(const IndexedImage& image);

}  // namespace dji
