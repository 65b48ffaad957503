#pragma once
#include "pc/machine.h"

namespace dji {

// Escape typed while a chart is walked, drawn, printed or waited on abandons the run;
// runChart catches it and tells its caller the run was abandoned.
struct ChartAbandoned {};

// A keystroke typed while the run works: Escape abandons the run, any other key is
// discarded.
inline void abandonOnEscape(Key key) {
    if (key.isEscape()) throw ChartAbandoned{};
}

// A non-waiting keyboard read at a poll point.
inline void pollForEscape(Machine& machine) {
    if (const std::optional<Key> key = machine.pollKey()) abandonOnEscape(*key);
}

}  // namespace dji
