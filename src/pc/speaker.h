#pragma once
#include <vector>

namespace dji {

struct Tone {
    int hertz = 0;
    int ticks = 0;
    bool operator==(const Tone&) const = default;
};

// Remembers every tone sounded, so tests can check what the user would have heard.
class Speaker {
public:
    void record(Tone tone) { history_.push_back(tone); }
    const std::vector<Tone>& history() const { return history_; }

private:
    std::vector<Tone> history_;
};

}  // namespace dji
