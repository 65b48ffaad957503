#pragma once
// Key scripts that walk the program's forms, made by control name from the forms' own layout
// tables and code (dialogs/dialog_keys.h), so that no test counts Tabs: where the focus
// starts, the tab order and the controls each chart kind shows are the forms' own.
#include <string>
#include <string_view>

#include "dialogs/dialog_keys.h"

namespace dji::test {

// The main menu's keys that open the options form for a bar chart, or for point and figure.
inline std::string barChart() { return menuKeys(MenuChoice::bar); }
inline std::string pointFigureChart() { return menuKeys(MenuChoice::pointFigure); }

// The options form as the menu opens it.
inline FormKeys barForm() { return optionsFormKeys(MenuChoice::bar); }
inline FormKeys pointFigureForm() { return optionsFormKeys(MenuChoice::pointFigure); }

// From where the menu opens the options form: the dates typed (and the reversal on the
// point-and-figure form), then OK.
inline FormKeys barEntries(std::string_view begin, std::string_view end) {
    FormKeys form = barForm();
    form.focus("txtBEGINDATE").type(begin).focus("txtENDDATE").type(end).press("cmdOK");
    return form;
}
inline FormKeys pointFigureEntries(std::string_view reversal, std::string_view begin,
                                   std::string_view end) {
    FormKeys form = pointFigureForm();
    form.focus("txtREVERSE").type(reversal);
    form.focus("txtBEGINDATE").type(begin).focus("txtENDDATE").type(end).press("cmdOK");
    return form;
}

// The entries typed on the reversal-and-dates form (H1DJIM2) as it is first shown, then OK.
inline std::string correctReversalAndDates(std::string_view reversal, std::string_view begin,
                                           std::string_view end) {
    FormKeys form(H1DJIM2);
    form.focus("txtREVERSE2").type(reversal).focus("txtBEGINDATE2").type(begin);
    return form.focus("txtENDDATE2").type(end).press("cmdOK").keys();
}

// The dates typed on the dates form (H1DJIM4), then OK: on the form as its keys left it, or
// as it is first shown.
inline FormKeys& correctDates(FormKeys& form, std::string_view begin, std::string_view end) {
    form.focus("txtBEGINDATE4").type(begin).focus("txtENDDATE4").type(end);
    return form.press("cmdOK");
}
inline std::string correctDates(std::string_view begin, std::string_view end) {
    FormKeys form(H1DJIM4);
    return correctDates(form, begin, end).keys();
}

}  // namespace dji::test
