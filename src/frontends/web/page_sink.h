#pragma once
#include <string_view>

#include "pc/lpt1.h"

namespace dji {

// LPT1 on the page: every byte goes to the page as it is written (page::printed), and a chart
// that printed is marked once the program is back at its forms (chartEnded, from the host's
// first wait in text mode after printed bytes), so that the page can show its sheets.
class PageSink : public ByteSink {
public:
    void write(std::string_view bytes) override;
    void flush() override {}
    // The program waits in text mode: bytes written since the last call end a chart.
    void chartEnded();

private:
    bool printing_ = false;
};

}  // namespace dji
