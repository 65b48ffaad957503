#pragma once
#include <cstdint>

#include "pc/input_queue.h"

namespace dji {

// A click of the pointer's button on the text cell (row, col), counted from 0, from a
// frontend with a pointer.
struct Click {
    uint8_t row = 0;
    uint8_t col = 0;
    bool operator==(const Click&) const = default;
};

// The clicks not yet taken.
using Pointer = InputQueue<Click>;

}  // namespace dji
