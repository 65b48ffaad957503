#include "dialogs/correction_forms.h"

#include "dialogs/check_date.h"
#include "dialogs/dialog_forms.h"
#include "format/number_format.h"
#include "shell/program.h"

namespace dji {

double typedValue(Program&, Form& form, std::string_view box) {
    return leadingNumber(form.control(box).caption);
}

bool badDates(Program& program, Form& form, std::string_view beginBox, std::string_view endBox) {
    const double begin = typedValue(program, form, beginBox);
    const double end = typedValue(program, form, endBox);
    int32_t& dateBad = program.run.dateBad;
    checkDate(roundHalfEven(begin), dateBad);
    checkDate(roundHalfEven(end), dateBad);
    const StartupValues& startup = program.startup;
    return outsideDailyFile(begin, startup) || outsideDailyFile(end, startup) || dateBad == 1;
}

void warn(Program& program, Form& form) {
    program.machine.tone(800, 1);
    for (const std::string_view label : {"Label23", "Label22", "Label24"}) {
        form.control(label).visible = true;
    }
}

void emptyBoxes(Program&, Form& form, std::initializer_list<std::string_view> boxes) {
    for (const std::string_view box : boxes) form.control(box).caption.clear();
}

void copyToOptions(Program& program, Form& form, std::string_view box,
                   std::string_view optionsBox) {
    program.dialogs.options.control(optionsBox).caption = form.control(box).caption;
}

}  // namespace dji
