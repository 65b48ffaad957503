#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "chart/chart_settings.h"
#include "dialogs/check_date.h"
#include "dialogs/correction_forms.h"
#include "dialogs/dialog_forms.h"
#include "forms/form.h"

namespace dji {

class Machine;

// How a display of the chart options ended.
enum class OptionsEnd : uint8_t { accepted, back };

// The program's forms on the text screen: the main menu, the chart options and the three
// correction forms. They write the settings they are given; an Exit button on any of them
// ends the program (ProgramExit).
class Dialogs {
public:
    Dialogs(Machine& machine, ChartSettings& settings);
    Dialogs(const Dialogs&) = delete;
    Dialogs& operator=(const Dialogs&) = delete;

    // Start-up: the daily file's dates into the options form's labels and the bound date
    // labels of the correction forms (they survive unload and load); typed dates are checked
    // against them.
    void setDailyFileDates(const std::string& firstDate, const std::string& lastDate);
    // The main menu until a chart kind is chosen; the menu is unloaded then.
    MenuChoice showMainMenu();
    // The options form for the menu choice, with the correction forms it hands over to,
    // until its entries all pass (the settings hold them and the form stays on the screen)
    // or Back (the form is unloaded). `lastChart`, what became of the chart before (where a
    // printed one went), goes before the form's status words on its first display.
    OptionsEnd showChartOptions(std::string_view lastChart = {});
    // OK starts the chart: the form leaves the screen. The next showChartOptions shows it
    // again as it was.
    void hideChartOptions();
    // The guidance of the correction form on the screen, a line for each block it asks for
    // whose entry is wrong ("BEGIN DATE MUST BE BETWEEN 19900102 AND 19951231 ..."): the form
    // asks for both dates when one is wrong, this names that one. Empty when no correction
    // form is on the screen.
    std::vector<std::string> correctionGuidance() const;

    // For inspection: the screen the forms share, the form made from one of the five designs,
    // and the date check's flag, which is down between entries.
    const FormScreen& screen() const { return screen_; }
    const Form& form(const FormDesign& design) const;
    bool dateBad() const { return dateBad_; }

private:
    bool badDates(double begin, double end);
    CorrectionForm* optionsOk();
    CorrectionForm* correctionOk(CorrectionForm& correction);
    void runCorrections(CorrectionForm& first);

    Machine& machine_;
    ChartSettings& settings_;
    FormScreen screen_;
    MainMenu mainMenu_;                     // H1DJIM6
    OptionsForm options_;                   // H1DJIM1
    CorrectionForm reversalAndDates_;       // H1DJIM2
    CorrectionForm reversal_;               // H1DJIM3
    CorrectionForm dates_;                  // H1DJIM4
    std::optional<MenuChoice> menuChoice_;  // the options form's mode
    DailyFileDates dailyFile_;
    bool dateBad_ = false;
};

}  // namespace dji
