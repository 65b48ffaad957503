#include "dialogs/correction_forms.h"

namespace dji {

namespace {

std::optional<TextBoxHandle> boxIfAsked(const Form& form, std::string_view name) {
    if (name.empty()) return std::nullopt;
    return form.textBox(name);
}

std::vector<LabelHandle> labels(const Form& form, const std::array<std::string_view, 2>& names) {
    std::vector<LabelHandle> found;
    for (const std::string_view name : names) {
        if (!name.empty()) found.push_back(form.label(name));
    }
    return found;
}

}  // namespace

CorrectionForm::CorrectionForm(FormScreen& screen, const FormDesign& design,
                               const CorrectionNames& names)
    : form(screen, design),
      ok(form.button("cmdOK")),
      exit(form.button("cmdExit")),
      reversal(boxIfAsked(form, names.reversal)),
      warningBand{form.label("Label23"), form.label("Label22"), form.label("Label24")},
      firstDateLabels(labels(form, names.firstDateLabels)),
      lastDateLabels(labels(form, names.lastDateLabels)) {
    if (!names.beginDate.empty()) {
        dates = DateBoxes{form.textBox(names.beginDate), form.textBox(names.endDate)};
    }
}

}  // namespace dji
