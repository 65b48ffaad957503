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

// H1DJIM1: the chart options. Its option buttons write the settings as they are selected.
struct OptionsForm {
    OptionsForm(FormScreen& screen, ChartSettings& settings);

    // What Load does: shows the controls of the chart kind chosen and selects its first kind.
    void showControlsFor(MenuChoice choice);
    // The focus goes to the selected DATA TO BE USED option.
    void focusSelectedDataOption();

    Form form;
    ButtonHandle ok;
    ButtonHandle exit;
    ButtonHandle back;
    TextBoxHandle reversal;
    TextBoxHandle beginDate;
    TextBoxHandle endDate;
    LabelHandle firstDate;
    LabelHandle lastDate;

private:
    std::vector<ControlHandle> barOnly_;
    std::vector<ControlHandle> pointFigureOnly_;
    OptionHandle barDay_;
    OptionHandle pointFigureKind_;
    std::array<OptionHandle, 5> dataOptions_;
};

}  // namespace dji
