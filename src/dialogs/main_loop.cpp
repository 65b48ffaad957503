#include "dialogs/main_loop.h"

#include "dialogs/dialog_forms.h"

namespace dji {

namespace {

struct BoundLabel {
    const FormDefinition* form;
    std::string_view label;
    std::string StartupValues::*date;
};

constexpr BoundLabel kBoundLabels[] = {
    {&H1DJIM2, "Label25", &StartupValues::firstDate},
    {&H1DJIM2, "Label25B", &StartupValues::firstDate},
    {&H1DJIM2, "LABEL20", &StartupValues::lastDate},
    {&H1DJIM2, "LABEL20B", &StartupValues::lastDate},
    {&H1DJIM4, "Label1", &StartupValues::firstDate},
    {&H1DJIM4, "Label1B", &StartupValues::firstDate},
    {&H1DJIM4, "LABEL10", &StartupValues::lastDate},
    {&H1DJIM4, "LABEL10B", &StartupValues::lastDate},
};

}  // namespace

void writeBoundDateLabels(Program& program) {
    for (const BoundLabel& bound : kBoundLabels) {
        bindCaption(program, *bound.form, bound.label, program.startup.*bound.date);
    }
}

void runMainLoop(Program& program) {
    for (;;) showModal(program, H1DJIM6);
}

}  // namespace dji
