/*
 * Runs a chart for a Program by wrapping it in a stack-held adapter, whose page steps forward to
 * the free functions, and passing both to the runChart overload that takes the outputs.
 */
#include "chart/run_chart.h"

#include "chart/page_outputs.h"
#include "printer/print_page.h"
#include "screen/screen_page.h"

namespace dji {

namespace {

class ProgramOutputs : public PageOutputs {
public:
    explicit ProgramOutputs(Program& program) : program_(program) {}

    // Without dji:: the name would find this member, which takes no argument, and the call would
    // not compile.
    void drawScreenFrame() override { dji::drawScreenFrame(program_); }
    void showProgressDate() override { dji::showProgressDate(program_); }
    void plotScreenPage() override { dji::plotScreenPage(program_); }
    void printPage() override { dji::printPage(program_); }

private:
    Program& program_;
};

}  // namespace

void runChart(Program& program) {
    ProgramOutputs outputs(program);
    runChart(program, outputs);
}

}  // namespace dji
