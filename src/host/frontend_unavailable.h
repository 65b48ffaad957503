#pragma once
#include <stdexcept>

namespace dji {

// An interactive frontend cannot run here: it is not built into this version, there is no
// display, standard input and output are not a terminal. The message says which.
struct FrontendUnavailable : std::runtime_error {
    using std::runtime_error::runtime_error;
};

}  // namespace dji
