/*
 * Takes the oldest keystroke off the queue, never waiting for one.
 */
#include "pc/keyboard.h"

namespace dji {

std::optional<Key> Keyboard::take() {
    if (queue_.empty()) return std::nullopt;
    // Copied first, since pop_front destroys the element.
    const Key key = queue_.front();
    queue_.pop_front();
    return key;
}

}  // namespace dji
