#pragma once
#include <array>
#include <cstdint>
#include <vector>

#include "chart/chart_settings.h"
#include "forms/form.h"

namespace dji {

// The designs of the program's forms, each defined in its own unit.
extern const FormDesign H1DJIM6;  // main menu
extern const FormDesign H1DJIM1;  // chart options
extern const FormDesign H1DJIM2;  // reversal percent and dates
extern const FormDesign H1DJIM3;  // reversal percent
extern const FormDesign H1DJIM4;  // dates

// The chart kind chosen on the main menu, by its code.
enum class MenuChoice : int16_t { bar = 1, pointFigure = 2 };

// H1DJIM6: the main menu, whose buttons choose the chart kind.
struct MainMenu {
    explicit MainMenu(FormScreen& screen);

    Form form;
    ButtonHandle bar;
    ButtonHandle pointFigure;
    ButtonHandle exit;
};

// What the code of H1DJIM1 does to its controls besides the Clicks, on the form itself or on
// a FormKeys that follows it (dialog_keys.h).
class OptionsCode {
public:
    explicit OptionsCode(const FormLayout& layout);

    // What Load does: shows the controls of the chart kind chosen and selects its first kind.
    void showControlsFor(LiveControls& form, MenuChoice choice) const;
    // What OK does, whatever the entries: the focus goes to the selected DATA TO BE USED
    // option.
    void focusSelectedDataOption(LiveControls& form) const;

private:
    std::vector<ControlHandle> barOnly_;
    std::vector<ControlHandle> pointFigureOnly_;
    OptionHandle barDay_;
    OptionHandle pointFigureKind_;
    std::array<OptionHandle, 5> dataOptions_;
};

// H1DJIM1: the chart options. Its option buttons write the settings as they are selected.
struct OptionsForm {
    OptionsForm(FormScreen& screen, ChartSettings& settings);

    Form form;
    OptionsCode code;
    ButtonHandle ok;
    ButtonHandle exit;
    ButtonHandle back;
    TextBoxHandle reversal;
    TextBoxHandle beginDate;
    TextBoxHandle endDate;
    LabelHandle firstDate;
    LabelHandle lastDate;
};

}  // namespace dji
