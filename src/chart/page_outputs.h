#pragma once
#include "chart/walks.h"
#include "shell/program.h"

namespace dji {

// The screen and printer operations a chart run drives, each on the program's shared state.
// The program's own are those of the screen and printer folders.
class PageOutputs {
public:
    virtual ~PageOutputs() = default;
    // The palette, or with frameMode other than "RED" the whole frame of a page.
    virtual void drawScreenFrame() = 0;
    // The label of the column in slot columnIndex.
    virtual void showProgressDate() = 0;
    // Draws the page; with the screen as the only target it then carries the page over.
    virtual void plotScreenPage() = 0;
    // Prints the page and carries it over.
    virtual void printPage() = 0;
};

// What the record walk of the run that setupChartRun prepared reads besides the file.
WalkInput walkInputOf(const Program& program);

// The chart run of runChart on the given outputs.
void runChart(Program& program, PageOutputs& outputs);

}  // namespace dji
