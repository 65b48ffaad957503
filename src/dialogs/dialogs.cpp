#include "dialogs/dialogs.h"

#include <stdexcept>

#include "format/number_format.h"
#include "pc/machine.h"

namespace dji {

Dialogs::Dialogs(Machine& machine, ChartSettings& settings)
    : machine_(machine),
      settings_(settings),
      screen_(machine),
      mainMenu_(screen_),
      options_(screen_, settings),
      reversalAndDates_(screen_, H1DJIM2, kReversalAndDatesForm,
                        "correct the reversal and the dates"),
      reversal_(screen_, H1DJIM3, kReversalForm, "correct the reversal"),
      dates_(screen_, H1DJIM4, kDatesForm, "correct the dates") {
    options_.form.onLoad([this] {
        if (menuChoice_) options_.code.showControlsFor(options_.form, *menuChoice_);
    });
}

void Dialogs::setDailyFileDates(const std::string& firstDate, const std::string& lastDate) {
    dailyFile_ = DailyFileDates{firstDate, lastDate};
    options_.form.bindCaption(options_.firstDate, " " + firstDate);
    options_.form.bindCaption(options_.lastDate, " " + lastDate);
    for (CorrectionForm* correction : {&reversalAndDates_, &reversal_, &dates_}) {
        for (const LabelHandle label : correction->firstDateLabels) {
            correction->form.bindCaption(label, firstDate);
        }
        for (const LabelHandle label : correction->lastDateLabels) {
            correction->form.bindCaption(label, lastDate);
        }
    }
}

MenuChoice Dialogs::showMainMenu() {
    machine_.setStatus("main menu");
    const ButtonHandle command = mainMenu_.form.showModal();
    if (command == mainMenu_.exit) throw ProgramExit{};
    menuChoice_ = command == mainMenu_.bar ? MenuChoice::bar : MenuChoice::pointFigure;
    mainMenu_.form.unload();
    return *menuChoice_;
}

OptionsEnd Dialogs::showChartOptions(std::string_view lastChart) {
    const std::string words = menuChoice_ == MenuChoice::pointFigure
                                  ? "point and figure chart options"
                                  : "bar chart options";
    machine_.setStatus(lastChart.empty() ? words : std::string(lastChart) + " - " + words);
    for (;;) {
        const ButtonHandle command = options_.form.showModal();
        if (command == options_.exit) throw ProgramExit{};
        if (command == options_.back) {
            options_.form.unload();
            return OptionsEnd::back;
        }
        CorrectionForm* correction = optionsOk();
        if (correction == nullptr) return OptionsEnd::accepted;
        dateBad_ = false;
        options_.form.hide();
        runCorrections(*correction);
        machine_.setStatus(words);
    }
}

void Dialogs::hideChartOptions() { options_.form.hide(); }

std::vector<std::string> Dialogs::correctionGuidance() const {
    for (const CorrectionForm* correction : {&reversalAndDates_, &reversal_, &dates_}) {
        if (screen_.onScreen() == &correction->form) return correction->guidanceLines();
    }
    return {};
}

const Form& Dialogs::form(const FormDesign& design) const {
    for (const Form* form : {&mainMenu_.form, &options_.form, &reversalAndDates_.form,
                             &reversal_.form, &dates_.form}) {
        if (&form->layout().design() == &design) return *form;
    }
    throw std::logic_error("no dialog form has the design " + std::string(design.name));
}

// checkDate on both dates (each rounded to the nearest integer), then: true when either
// value lies outside the daily file's dates or dateBad is set.
bool Dialogs::badDates(double begin, double end) {
    checkDate(roundHalfEven(begin), dateBad_);
    checkDate(roundHalfEven(end), dateBad_);
    return outsideDailyFile(begin, dailyFile_) || outsideDailyFile(end, dailyFile_) || dateBad_;
}

// OK of the options form: the entries into the settings and the focus to the selected data
// option. Gives the correction form for the entries that are wrong, nullptr when all pass.
CorrectionForm* Dialogs::optionsOk() {
    Form& form = options_.form;
    settings_.reversalPercent = leadingNumber(form.text(options_.reversal));
    settings_.beginDate = roundHalfEven(leadingNumber(form.text(options_.beginDate)));
    settings_.endDate = roundHalfEven(leadingNumber(form.text(options_.endDate)));
    const bool datesBad = badDates(settings_.beginDate, settings_.endDate);
    options_.code.focusSelectedDataOption(options_.form);
    if (settings_.reversalPercent <= 0 && settings_.chartKind == ChartKind::pointAndFigure) {
        return datesBad ? &reversalAndDates_ : &reversal_;
    }
    return datesBad ? &dates_ : nullptr;
}

// OK of a correction form. When every entry it asks for is still wrong: the 800 Hz tone of
// one clock tick, the warning band, the boxes emptied for typing again, and the same form
// next. Otherwise the good entries go, exactly as typed, to the options form, the form is
// unloaded and the one that asks for the entry still wrong alone comes next, so a good entry
// is never asked for twice; nullptr when none is wrong.
CorrectionForm* Dialogs::correctionOk(CorrectionForm& correction) {
    Form& form = correction.form;
    const bool datesBad =
        correction.dates && badDates(leadingNumber(form.text(correction.dates->begin)),
                                     leadingNumber(form.text(correction.dates->end)));
    const bool reversalBad =
        correction.reversal && leadingNumber(form.text(*correction.reversal)) <= 0;
    if (correction.dates) dateBad_ = false;
    if ((!correction.reversal || reversalBad) && (!correction.dates || datesBad)) {
        machine_.tone(800, 1);
        for (const LabelHandle label : correction.warningBand) form.setVisible(label, true);
        if (correction.reversal) form.text(*correction.reversal).clear();
        if (correction.dates) {
            form.text(correction.dates->begin).clear();
            form.text(correction.dates->end).clear();
        }
        return &correction;
    }
    if (correction.reversal && !reversalBad) {
        options_.form.text(options_.reversal) = form.text(*correction.reversal);
    }
    if (correction.dates && !datesBad) {
        options_.form.text(options_.beginDate) = form.text(correction.dates->begin);
        options_.form.text(options_.endDate) = form.text(correction.dates->end);
    }
    form.unload();
    if (reversalBad) return &reversal_;
    if (datesBad) return &dates_;
    return nullptr;
}

// The correction forms, from `first` on, until their entries have gone to the options form.
void Dialogs::runCorrections(CorrectionForm& first) {
    for (CorrectionForm* correction = &first; correction != nullptr;) {
        machine_.setStatus(std::string(correction->status));
        if (correction->form.showModal() == correction->exit) throw ProgramExit{};
        correction = correctionOk(*correction);
    }
}

}  // namespace dji
