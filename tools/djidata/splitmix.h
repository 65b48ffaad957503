#pragma once
#include <cstdint>

namespace dji {

// SplitMix64 (Steele, Lea and Flood): a full-period 64-bit generator made of a few integer
// operations, so the synthetic sample comes out byte for byte the same from every compiler
// and library. Standard-library distributions are not used for that reason.
class SplitMix64 {
public:
    explicit SplitMix64(uint64_t seed) : state_(seed) {}

    uint64_t next() {
        state_ += 0x9E3779B97F4A7C15u;
        uint64_t z = state_;
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9u;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBu;
        return z ^ (z >> 31);
    }

    // Uniform in [0, bound), by Lemire's multiply-shift; the bias is below bound / 2^32.
    uint32_t below(uint32_t bound) { return static_cast<uint32_t>(((next() >> 32) * bound) >> 32); }

    // Roughly normal, mean 0 and standard deviation 2^30 (1.0 with 30 fraction bits): the
    // Irwin-Hall sum of twelve uniform 32-bit draws, so it never lies beyond six deviations.
    int64_t normalQ30() {
        int64_t sum = 0;
        for (int i = 0; i < 12; ++i) {
            sum += static_cast<int64_t>(next() >> 32);
        }
        return (sum - (int64_t{6} << 32)) / 4;
    }

private:
    uint64_t state_ = 0;
};

}  // namespace dji
