#pragma once
#include <cstddef>
#include <deque>
#include <optional>
#include <string>

#include "host/picture.h"
#include "pc/machine.h"

namespace dji {

// The graphics pages of the current chart that the machine showed at its waits, for the window
// and the terminal to page back through (PgUp, PgDn) while the program waits on a page. The
// program is never told, so a key script never pages. A host knows no charts: to it, a chart is
// the graphics pages shown at waits since the last wait on the text screen (the forms), where
// it forgets them. Only the newest kMaxPages are kept, each its indexed picture of 640 x 480
// bytes (300 KB); the older ones are forgotten, and still counted.
class PageHistory {
public:
    static constexpr size_t kMaxPages = 64;

    // The machine starts to wait for input: a graphics page not kept yet becomes the chart's
    // newest, the text screen ends the chart. From here until a key goes to the program, the
    // pages kept may be paged through, unless input is waiting already.
    void waitStarts(const Machine& machine);
    // PgUp and PgDn: the page before or after the one shown. False, and nothing changes, where
    // there is none or the machine is not waiting on a page.
    bool older();
    bool newer();
    // A key goes to the program: the wait has its input, and the machine's own newest page is
    // shown again. True when another page was shown.
    bool keyPassedOn();

    // The picture to show: the page paged back to, else the machine's own screen.
    IndexedImage shownImage(const Machine& machine) const;
    // While an older page is shown, the words that say so ("page 3 of 5 shown - any key
    // returns"); else empty.
    std::string words() const;

private:
    bool pagedBack() const { return shown_ + 1 < pages_.size(); }

    std::deque<IndexedImage> pages_;     // the chart's newest pages, the oldest first
    size_t forgotten_ = 0;               // the chart's pages before the oldest kept
    std::optional<ShownScreen> newest_;  // the screen the newest page was kept from
    size_t shown_ = 0;                   // the page shown, an index of pages_
    bool paging_ = false;                // the machine waits on a page for input not yet given
};

}  // namespace dji
