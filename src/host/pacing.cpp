/*
 * Redraws are decided by comparing screen mode and version with those last shown, not pixels.
 */
#include "host/pacing.h"

namespace dji {

bool Pacing::needsShow(const Machine& machine) const {
    return exposed_ || shown_ != shownScreen(machine);
}

void Pacing::shown(const Machine& machine, Time now) {
    shown_ = shownScreen(machine);
    exposed_ = false;
    lastShown_ = now;
}

}  // namespace dji
