/*
 * Holds one message with its end time, which the caller polls through lapse or sleeps on through
 * left.
 */
#include "host/passing_note.h"

#include <algorithm>
#include <utility>

namespace dji {

void PassingNote::say(std::string words, Time now) {
    words_ = std::move(words);
    end_ = now + kShown;
}

bool PassingNote::lapse(Time now) { return now >= end_ && clear(); }

bool PassingNote::clear() {
    const bool said = !words_.empty();
    words_.clear();
    return said;
}

std::optional<PassingNote::Time> PassingNote::left(Time now) const {
    if (words_.empty()) {
        return std::nullopt;
    }
    // Past end_ but before lapse clears the words, this gives zero, not a negative wait.
    return std::max(end_ - now, Time::zero());
}

}  // namespace dji
