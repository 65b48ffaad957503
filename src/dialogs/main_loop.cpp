#include "dialogs/main_loop.h"

#include "dialogs/dialog_state.h"

namespace dji {

namespace {

struct BoundLabel {
    Form DialogState::*form;
    std::string_view label;
    std::string StartupValues::*date;
};

constexpr BoundLabel kBoundLabels[] = {
    {&DialogState::reversalAndDates, "Label25", &StartupValues::firstDate},
    {&DialogState::reversalAndDates, "Label25B", &StartupValues::firstDate},
    {&DialogState::reversalAndDates, "LABEL20", &StartupValues::lastDate},
    {&DialogState::reversalAndDates, "LABEL20B", &StartupValues::lastDate},
    {&DialogState::dates, "Label1", &StartupValues::firstDate},
    {&DialogState::dates, "Label1B", &StartupValues::firstDate},
    {&DialogState::dates, "LABEL10", &StartupValues::lastDate},
    {&DialogState::dates, "LABEL10B", &StartupValues::lastDate},
};

}  // namespace

void writeBoundDateLabels(Program& program) {
    for (const BoundLabel& bound : kBoundLabels) {
        (program.dialogs.*bound.form).bindCaption(bound.label, program.startup.*bound.date);
    }
}

void runMainLoop(Program& program) {
    for (;;) program.dialogs.mainMenu.showModal();
}

}  // namespace dji
