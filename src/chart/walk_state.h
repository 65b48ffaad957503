#pragma once
#include <array>
#include <cstdint>

namespace dji {

// Values of the record walks that live beyond one walk step (filled in by the walks).
struct WalkState {
};

}  // namespace dji
