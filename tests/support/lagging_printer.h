#pragma once
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "pc/lpt1.h"

namespace dji::test {

// A printer in memory that falls behind for good once it holds `behindAt` bytes (a wait for
// it never sees a byte taken), or whose output fails once it holds `failAt`. By default it
// keeps up, as a MemorySink does.
class LaggingPrinter : public MemorySink {
public:
    bool backedUp() const override { return bytes().size() >= behindAt; }
    bool awaitTaken(std::chrono::milliseconds) override {
        ++waits;
        return false;
    }
    std::optional<std::string> failure() const override {
        if (bytes().size() < failAt) return std::nullopt;
        return "cannot write to the printer command 'lp': Broken pipe";
    }

    size_t behindAt = SIZE_MAX;
    size_t failAt = SIZE_MAX;
    int waits = 0;
};

}  // namespace dji::test
