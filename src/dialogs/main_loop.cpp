#include "dialogs/main_loop.h"

#include <string>

#include "chart/run_chart.h"
#include "dialogs/check_date.h"
#include "dialogs/screen_messages.h"
#include "format/number_format.h"
#include "shell/run_setup.h"

namespace dji {

namespace {

// checkDate on both dates (each rounded to the nearest integer), then: true when either
// typed value lies outside the daily file's dates or dateBad is 1.
bool badDates(Program& program, Form& form, const CorrectionForm::DateBoxes& boxes) {
    const double begin = leadingNumber(form.text(boxes.begin));
    const double end = leadingNumber(form.text(boxes.end));
    int32_t& dateBad = program.run.dateBad;
    checkDate(roundHalfEven(begin), dateBad);
    checkDate(roundHalfEven(end), dateBad);
    const StartupValues& startup = program.startup;
    return outsideDailyFile(begin, startup) || outsideDailyFile(end, startup) || dateBad == 1;
}

// OK of a correction form. When every entry it asks for is still wrong: the 800 Hz tone of
// one clock tick, the warning band, the boxes emptied for typing again, and the same form
// next. Otherwise the good entries go, exactly as typed, to the options form, the form is
// unloaded and the one that asks for the entry still wrong alone comes next, so a good entry
// is never asked for twice; nullptr when none is wrong.
CorrectionForm* correctionOk(Program& program, CorrectionForm& correction) {
    DialogState& dialogs = program.dialogs;
    Form& form = correction.form;
    const bool datesBad = correction.dates && badDates(program, form, *correction.dates);
    const bool reversalBad =
        correction.reversal && leadingNumber(form.text(*correction.reversal)) <= 0;
    if (correction.dates) program.run.dateBad = 0;
    if ((!correction.reversal || reversalBad) && (!correction.dates || datesBad)) {
        program.machine.tone(800, 1);
        for (const LabelHandle label : correction.warningBand) form.setVisible(label, true);
        if (correction.reversal) form.text(*correction.reversal).clear();
        if (correction.dates) {
            form.text(correction.dates->begin).clear();
            form.text(correction.dates->end).clear();
        }
        return &correction;
    }
    OptionsForm& options = dialogs.options;
    if (correction.reversal && !reversalBad) {
        options.form.text(options.reversal) = form.text(*correction.reversal);
    }
    if (correction.dates && !datesBad) {
        options.form.text(options.beginDate) = form.text(correction.dates->begin);
        options.form.text(options.endDate) = form.text(correction.dates->end);
    }
    form.unload();
    if (reversalBad) return &dialogs.reversal;
    if (datesBad) return &dialogs.dates;
    return nullptr;
}

// The correction forms, from `first` on, until their entries have gone to the options form.
void runCorrections(Program& program, CorrectionForm& first) {
    for (CorrectionForm* correction = &first; correction != nullptr;) {
        if (correction->form.showModal() == correction->exit) throw ProgramExit{};
        correction = correctionOk(program, *correction);
    }
}

// OK of the options form: the entries into the settings and the focus to the selected data
// option. Gives the correction form for the entries that are wrong, nullptr when all pass.
CorrectionForm* optionsOk(Program& program) {
    DialogState& dialogs = program.dialogs;
    OptionsForm& options = dialogs.options;
    ChartSettings& settings = program.settings;
    int32_t& dateBad = program.run.dateBad;
    settings.reversalPercent = leadingNumber(options.form.text(options.reversal));
    settings.beginDate = roundHalfEven(leadingNumber(options.form.text(options.beginDate)));
    settings.endDate = roundHalfEven(leadingNumber(options.form.text(options.endDate)));
    checkDate(settings.beginDate, dateBad);
    checkDate(settings.endDate, dateBad);
    options.focusSelectedDataOption();
    const bool datesBad = outsideDailyFile(settings.beginDate, program.startup) ||
                          outsideDailyFile(settings.endDate, program.startup) || dateBad == 1;
    if (settings.reversalPercent <= 0 && settings.chartKind == "P") {
        return datesBad ? &dialogs.reversalAndDates : &dialogs.reversal;
    }
    return datesBad ? &dialogs.dates : nullptr;
}

// The entries have passed: the chart runs, unless it cannot be made here, which is said on
// the text screen until a key is pressed; the form then comes back as it was.
void startChart(Program& program) {
    Machine& machine = program.machine;
    const bool toScreen = program.settings.displayTarget != 2;
    if (toScreen && program.startup.vgaOk != 1) {
        machine.text.clear();
        showNotVgaMessage(machine);
        machine.waitKey();
        return;
    }
    std::string error;
    if (!setupChartRun(program, error)) {
        machine.text.clear();
        showChartRefusal(machine, error);
        machine.waitKey();
        return;
    }
    program.dialogs.options.form.hide();
    // Printing on a machine without VGA stays in text mode.
    if (program.startup.vgaOk == 1) machine.vga.setMode(VideoMode::Graphics12h);
    runChart(program);
}

// The options form, with the correction forms it hands over to, until Back.
void runOptionsForm(Program& program) {
    OptionsForm& options = program.dialogs.options;
    for (;;) {
        const ButtonHandle command = options.form.showModal();
        if (command == options.exit) throw ProgramExit{};
        if (command == options.back) {
            options.form.unload();
            return;
        }
        CorrectionForm* correction = optionsOk(program);
        if (correction == nullptr) {
            startChart(program);
            continue;
        }
        program.run.dateBad = 0;
        options.form.hide();
        runCorrections(program, *correction);
    }
}

}  // namespace

void writeBoundDateLabels(Program& program) {
    DialogState& dialogs = program.dialogs;
    const StartupValues& startup = program.startup;
    OptionsForm& options = dialogs.options;
    options.form.bindCaption(options.firstDate, " " + startup.firstDate);
    options.form.bindCaption(options.lastDate, " " + startup.lastDate);
    for (CorrectionForm* correction :
         {&dialogs.reversalAndDates, &dialogs.reversal, &dialogs.dates}) {
        for (const LabelHandle label : correction->firstDateLabels) {
            correction->form.bindCaption(label, startup.firstDate);
        }
        for (const LabelHandle label : correction->lastDateLabels) {
            correction->form.bindCaption(label, startup.lastDate);
        }
    }
}

void runMainLoop(Program& program) {
    MainMenu& menu = program.dialogs.mainMenu;
    for (;;) {
        const ButtonHandle command = menu.form.showModal();
        if (command == menu.exit) throw ProgramExit{};
        program.dialogs.menuChoice = command == menu.bar ? 1 : 2;
        menu.form.unload();
        runOptionsForm(program);
    }
}

}  // namespace dji
