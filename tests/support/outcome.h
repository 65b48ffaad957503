#pragma once
#include <string>

namespace dji::test {

// What a command run by a test gave: its exit status (-1 when it did not run to an exit)
// and what it wrote to standard output and standard error.
struct Outcome {
    int status = -1;
    std::string out;
    std::string err;
};

}  // namespace dji::test
