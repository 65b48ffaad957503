/*
 * Ties a correction form to the handles its code uses and gathers its guidance text. The
 * constructor builds the form, then looks up controls by the names that form has for them, leaving
 * out those it lacks. guidanceLines later joins the captions of the blocks whose entries are
 * wrong, one line per block.
 */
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

// Each block of guidance the form `which` has, its labels in table order.
std::vector<CorrectionForm::GuidanceBlock> guidanceOf(const Form& form, size_t which) {
    std::vector<CorrectionForm::GuidanceBlock> blocks;
    for (const Guidance entry : {Guidance::reversal, Guidance::beginDate, Guidance::endDate}) {
        std::vector<LabelHandle> found;
        for (const CorrectionControl& control : correction_layout::kTable) {
            // A name can mean different controls: Label1 is a reversal line on H1DJIM2 but the
            // first-date label on H1DJIM4.
            const std::string_view name = control.names[which];
            if (control.guidance == entry && !name.empty()) found.push_back(form.label(name));
        }
        // The dates form has no reversal labels, so it gets no such block.
        if (!found.empty()) blocks.push_back({entry, std::move(found)});
    }
    return blocks;
}

// `text` without its leading and trailing spaces, each run of spaces inside it made one.
void appendWords(std::string& line, std::string_view text) {
    bool space = !line.empty();
    for (const char c : text) {
        if (c == ' ') {
            // A space is only noted here and written before the next word, so trailing ones
            // vanish: " BETWEEN  " then "     AND" gives "BETWEEN AND".
            space = !line.empty();
            continue;
        }
        if (space) line += ' ';
        line += c;
        space = false;
    }
}

}  // namespace

CorrectionForm::CorrectionForm(FormScreen& screen, const FormDesign& design, size_t which,
                               std::string_view words)
    : form(screen, design),
      status(words),
      ok(form.button("cmdOK")),
      exit(form.button("cmdExit")),
      reversal(boxIfAsked(form, kCorrectionNames[which].reversal)),
      warningBand{form.label("Label23"), form.label("Label22"), form.label("Label24")},
      firstDateLabels(labels(form, kCorrectionNames[which].firstDateLabels)),
      lastDateLabels(labels(form, kCorrectionNames[which].lastDateLabels)),
      guidance(guidanceOf(form, which)) {
    const CorrectionNames& names = kCorrectionNames[which];
    // One test serves both dates, as a form names both or neither.
    if (!names.beginDate.empty()) {
        dates = DateBoxes{form.textBox(names.beginDate), form.textBox(names.endDate)};
    }
}

std::vector<std::string> CorrectionForm::guidanceLines(
    const std::function<bool(Guidance)>& wrong) const {
    std::vector<std::string> lines;
    for (const GuidanceBlock& block : guidance) {
        if (!wrong(block.entry)) continue;
        std::string line;
        // Captions are read at each call, so text set after construction is included.
        for (const LabelHandle label : block.labels) appendWords(line, form.at(label).caption);
        lines.push_back(std::move(line));
    }
    return lines;
}

}  // namespace dji
