#pragma once
#include <chrono>
#include <optional>
#include <string>

namespace dji {

// What a frontend says itself (a screenshot saved, or why not), shown in place of the machine's
// status words for a few seconds or until a key goes to the program: then the status words,
// with their hint of the next key, are back. The times are the host's own clock from any
// start, as Pacing takes them.
class PassingNote {
public:
    using Time = std::chrono::nanoseconds;
    static constexpr std::chrono::seconds kShown{4};

    void say(std::string words, Time now);
    // Forgets the words once they have been shown for kShown; true when they went now.
    bool lapse(Time now);
    // Forgets the words at once (a key went to the program); true when there were some.
    bool clear();
    // The words while they last; empty when there are none.
    const std::string& words() const { return words_; }
    // How long a wait may sleep before the words must go; nullopt while there are none.
    std::optional<Time> left(Time now) const;

private:
    std::string words_;
    Time end_{};
};

}  // namespace dji
