#pragma once
#include <string_view>

#include "pc/lpt1.h"

namespace dji {

// LPT1 on the page: every byte goes to the page as it is written (page::printed), and a chart
// that printed is marked at the end of its job, which the program ends after every chart's
// printer reset however the chart ended, so that the page can show its sheets.
class PageSink : public ByteSink {
public:
    void write(std::string_view bytes) override;
    void flush() override {}
    // Bytes written since the job before end a chart.
    void endJob() override;

private:
    bool printing_ = false;
};

}  // namespace dji
