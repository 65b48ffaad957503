/*
 * Stores a rendered picture for each new graphics screen met at a wait, and moves an index over
 * the stored pictures. A wait enables paging unless input is already pending, and passing a key on
 * disables it. A wait on a text screen resets everything, including the count of dropped pages.
 */
#include "host/page_history.h"

namespace dji {

void PageHistory::waitStarts(const Machine& machine) {
    const ShownScreen screen = shownScreen(machine);
    if (screen.mode != VideoMode::Graphics12h) {
        *this = {};
        return;
    }
    // A second wait on the same page (a key that did not end the first) keeps it once.
    if (screen != newest_) {
        if (pages_.size() == kMaxPages) {
            pages_.pop_front();
            ++forgotten_;
        }
        pages_.push_back(renderGraphics(machine.vga));
        newest_ = screen;
    }
    shown_ = pages_.size() - 1;
    paging_ = !machine.inputPending();
}

bool PageHistory::older() {
    if (!paging_ || shown_ == 0) {
        return false;
    }
    --shown_;
    return true;
}

bool PageHistory::newer() {
    if (!paging_ || !pagedBack()) {
        return false;
    }
    ++shown_;
    return true;
}

bool PageHistory::keyPassedOn() {
    paging_ = false;
    // Must be read before shown_ returns to the newest page, or the result would always be false.
    const bool back = pagedBack();
    shown_ = pages_.empty() ? 0 : pages_.size() - 1;
    return back;
}

IndexedImage PageHistory::shownImage(const Machine& machine) const {
    return pagedBack() ? pages_[shown_] : dji::shownImage(machine);
}

std::string PageHistory::words() const {
    if (!pagedBack()) {
        return "";
    }
    // With forgotten_ 2, 64 pages kept and shown_ 0, this gives "page 3 of 66".
    return "page " + std::to_string(forgotten_ + shown_ + 1) + " of " +
           std::to_string(forgotten_ + pages_.size()) + " shown - any key returns";
}

}  // namespace dji
