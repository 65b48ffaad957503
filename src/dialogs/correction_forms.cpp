#include "dialogs/correction_forms.h"

#include "dialogs/check_date.h"
#include "dialogs/dialog_forms.h"
#include "format/number_format.h"
#include "shell/program.h"

namespace dji {

double typedValue(Program& program, const FormDefinition& form, std::string_view box) {
    return leadingNumber(control(program, form, box).caption);
}

bool badDates(Program& program, const FormDefinition& form, std::string_view beginBox,
              std::string_view endBox) {
    const double begin = typedValue(program, form, beginBox);
    const double end = typedValue(program, form, endBox);
    int32_t& dateBad = program.dialogs.dateBad;
    checkDate(roundHalfEven(begin), dateBad);
    checkDate(roundHalfEven(end), dateBad);
    const StartupValues& startup = program.startup;
    return outsideDailyFile(begin, startup) || outsideDailyFile(end, startup) || dateBad == 1;
}

void warn(Program& program, const FormDefinition& form) {
    program.machine.tone(800, 1);
    for (const std::string_view label : {"Label23", "Label22", "Label24"}) {
        control(program, form, label).visible = true;
    }
}

void emptyBoxes(Program& program, const FormDefinition& form,
                std::initializer_list<std::string_view> boxes) {
    for (const std::string_view box : boxes) control(program, form, box).caption.clear();
}

void copyToOptions(Program& program, const FormDefinition& form, std::string_view box,
                   std::string_view optionsBox) {
    control(program, H1DJIM1, optionsBox).caption = control(program, form, box).caption;
}

}  // namespace dji
