#pragma once
#include <cstdint>
#include <deque>
#include <optional>
#include <utility>

namespace dji {

// Numbers the keystrokes and clicks as they come, across the keyboard and the pointer, so
// that the machine hands them out in the order the user made them.
class ArrivalCounter {
public:
    uint64_t next() { return ++count_; }

private:
    uint64_t count_ = 0;
};

// A queue of one kind of input, each entry with its arrival number. Frontends push what the
// user did; the program takes it through the Machine, which lets the host fill the queues
// first.
template <typename Event>
class InputQueue {
public:
    explicit InputQueue(ArrivalCounter& arrivals) : arrivals_(&arrivals) {}

    void push(Event event) { queue_.emplace_back(arrivals_->next(), event); }
    std::optional<Event> take() {
        if (queue_.empty()) return std::nullopt;
        const Event event = queue_.front().second;
        queue_.pop_front();
        return event;
    }
    bool empty() const { return queue_.empty(); }
    void clear() { queue_.clear(); }
    // The arrival number of the next entry; nullopt when the queue is empty.
    std::optional<uint64_t> nextArrival() const {
        if (queue_.empty()) return std::nullopt;
        return queue_.front().first;
    }

private:
    ArrivalCounter* arrivals_;
    std::deque<std::pair<uint64_t, Event>> queue_;
};

}  // namespace dji
