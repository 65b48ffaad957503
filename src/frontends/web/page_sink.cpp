/*
 * Passes bytes straight to the page; a job that wrote none ends without marking a chart.
 */
#include "frontends/web/page_sink.h"

#include "frontends/web/web_page.h"

namespace dji {

void PageSink::write(std::string_view bytes) {
    if (bytes.empty()) return;
    page::printed(bytes);
    printing_ = true;
}

void PageSink::endJob() {
    if (!printing_) return;
    printing_ = false;
    page::chartPrinted();
}

}  // namespace dji
