#include "pc/lpt1.h"

namespace dji {

void Lpt1::write(std::initializer_list<uint8_t> bytes) {
    // One write, so a sink sees a control sequence whole.
    std::string text;
    text.reserve(bytes.size());
    for (uint8_t b : bytes) text.push_back(static_cast<char>(b));
    sink_->write(text);
}

}  // namespace dji
