#pragma once
#include "pc/machine.h"

namespace dji {

// SCREEN 0 and WIDTH 80: back to the 80-column text mode on a cleared screen.
inline void enterTextMode(Machine& machine) {
    (void)machine.vga.setMode(VideoMode::Text80);  // every machine has the text mode
    machine.text.clear();
    machine.text.setCursor(0, 0);
}

}  // namespace dji
