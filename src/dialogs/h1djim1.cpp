// H1DJIM1: the chart options form. Its option buttons write the chart settings as they are
// selected.
#include <span>
#include <string_view>
#include <vector>

#include "dialogs/dialog_forms.h"

namespace dji {

namespace {

using enum ControlKind;
using enum Visibility;
using enum Selection;

// Shadows are one character wide or one row high, one row below and one column right of
// what they shadow. Label1, Label5 and Label7 carry the program's title in Frame1.
// clang-format off
constexpr ControlLayout kLayout[] = {
    {"Frame1", Frame, {}, 0, 1, 10, 14, "", kDarkGrey, kBlack},
    {"Label1", Label, "Frame1", 1, 1, 1, 10, "LONG RANGE", kLightGrey, kBlack},
    {"Label5", Label, "Frame1", 2, 1, 1, 10, "DJI CHARTS", kLightGrey, kBlack},
    {"Label7", Label, "Frame1", 3, 1, 1, 10, "", kLightGrey, kBlack},
    {"Label6", Label, "Frame1", 4, 1, 1, 10, "  v. DJI", kLightGrey, kBlack},
    {"Label68", Label, "Frame1", 5, 1, 1, 10, "", kLightGrey, kBlack},
    {"Label69", Label, "Frame1", 6, 1, 1, 10, "", kLightGrey, kBlack},
    {"Label8", Label, "Frame1", 2, 11, 6, 1, "", kBlack, kBlack},
    {"Label10", Label, "Frame1", 7, 2, 1, 9, "", kBlack, kBlack},

    {"Frame3", Frame, {}, 0, 16, 10, 15, "", kDarkGrey, kBlack},
    {"Label14", Label, "Frame3", 0, 0, 1, 12, "  WHERE TO", kRed, kWhite},
    {"Label58", Label, "Frame3", 1, 0, 1, 12, "  DISPLAY", kRed, kWhite},
    {"Label18", Label, "Frame3", 1, 12, 2, 1, "", kBlack, kBlack},
    {"Label17", Label, "Frame3", 2, 1, 1, 11, "", kBlack, kBlack},
    {"optScreen", Option, "Frame3", 4, 0, 1, 12, "Screen", kYellow, kBlack, Visible, 0, Selected},
    {"optPrinter", Option, "Frame3", 5, 0, 1, 12, "Printer", kYellow, kBlack, Visible, 1},
    {"optBoth", Option, "Frame3", 6, 0, 1, 12, "Both", kYellow, kBlack, Visible, 2},
    {"Label16", Label, "Frame3", 5, 12, 3, 1, "", kBlack, kBlack},
    {"Label15", Label, "Frame3", 7, 1, 1, 11, "", kBlack, kBlack},

    {"Frame6", Frame, {}, 0, 32, 10, 15, "", kDarkGrey, kBlack},
    {"Label19", Label, "Frame6", 0, 0, 1, 12, " CHART", kRed, kWhite},
    {"Label20", Label, "Frame6", 1, 0, 1, 12, " DRAW SPEED", kRed, kWhite},
    {"Label21", Label, "Frame6", 1, 12, 2, 1, "", kBlack, kBlack},
    {"Label23", Label, "Frame6", 2, 1, 1, 11, "", kBlack, kBlack},
    {"optLpersec1000", Option, "Frame6", 4, 0, 1, 12, "Fast", kYellow, kBlack, Visible, 3,
     Selected},
    {"optLpersec100", Option, "Frame6", 5, 0, 1, 12, "Medium", kYellow, kBlack, Visible, 4},
    {"optLpersec10", Option, "Frame6", 6, 0, 1, 12, "Slow", kYellow, kBlack, Visible, 5},
    {"Label22", Label, "Frame6", 5, 12, 3, 1, "", kBlack, kBlack},
    {"Label24", Label, "Frame6", 7, 1, 1, 11, "", kBlack, kBlack},

    {"Frame2", Frame, {}, 0, 48, 11, 16, "", kDarkGrey, kBlack},
    {"Label2", Label, "Frame2", 0, 0, 1, 13, "  PRINTER", kRed, kWhite},
    {"Label59", Label, "Frame2", 1, 0, 1, 13, "  EMULATION", kRed, kWhite},
    {"Label3", Label, "Frame2", 1, 13, 2, 1, "", kBlack, kBlack},
    {"Label4", Label, "Frame2", 2, 1, 1, 12, "", kBlack, kBlack},
    {"optEpson24", Option, "Frame2", 4, 0, 1, 13, "Epson 24", kYellow, kBlack, Visible, 6},
    {"optEpson9", Option, "Frame2", 5, 0, 1, 13, "Epson 9", kYellow, kBlack, Visible, 7},
    {"optIBM", Option, "Frame2", 6, 0, 1, 13, "IBM Dot", kYellow, kBlack, Visible, 8},
    {"optHP", Option, "Frame2", 7, 0, 1, 13, "HP LJ/DJ", kYellow, kBlack, Visible, 9, Selected},
    {"Label12", Label, "Frame2", 5, 13, 4, 1, "", kBlack, kBlack},
    {"Label13", Label, "Frame2", 8, 1, 1, 12, "", kBlack, kBlack},

    // optHigh and optLow lie hidden under optClose and optHL.
    {"Frame8", Frame, {}, 0, 65, 11, 15, "", kDarkGrey, kBlack},
    {"Label48", Label, "Frame8", 0, 0, 1, 12, "   DATA TO", kRed, kWhite},
    {"Label49", Label, "Frame8", 1, 0, 1, 12, "   BE USED", kRed, kWhite},
    {"Label52", Label, "Frame8", 1, 12, 2, 1, "", kBlack, kBlack},
    {"Label51", Label, "Frame8", 2, 1, 1, 11, "", kBlack, kBlack},
    {"optHigh", Option, "Frame8", 4, 0, 1, 12, "High", kYellow, kBlack, Hidden, 10},
    {"optLow", Option, "Frame8", 5, 0, 1, 12, "Low", kYellow, kBlack, Hidden, 11},
    {"optClose", Option, "Frame8", 4, 0, 1, 12, "Close", kYellow, kBlack, Visible, 12},
    {"optHL", Option, "Frame8", 5, 0, 1, 12, "H L", kYellow, kBlack, Visible, 13},
    {"optHLC", Option, "Frame8", 6, 0, 1, 12, "H L C", kYellow, kBlack, Visible, 14, Selected},
    {"Label36", Label, "Frame8", 5, 12, 3, 1, "", kBlack, kBlack},
    {"Label41", Label, "Frame8", 7, 1, 1, 11, "", kBlack, kBlack},

    {"Label55", Label, {}, 10, 4, 1, 38, "USE TAB AND ARROWS TO MOVE AND SELECT", kDarkGrey,
     kWhite},
    {"cmdOK", Button, {}, 11, 1, 3, 18, "  OK  ", kYellow, kBlack, Visible, 30},
    {"cmdExit", Button, {}, 11, 22, 3, 10, " Exit ", kYellow, kBlack, Visible, 31},
    {"cmdBack", Button, {}, 11, 35, 3, 10, "Back", kYellow, kBlack, Visible, 101},
    {"Label62", Label, {}, 12, 19, 3, 1, "", kBlack, kBlack},
    {"Label63", Label, {}, 14, 2, 1, 17, "", kBlack, kBlack},
    {"Label64", Label, {}, 12, 32, 3, 1, "", kBlack, kBlack},
    {"Label65", Label, {}, 14, 23, 1, 9, "", kBlack, kBlack},
    {"Label66", Label, {}, 12, 45, 3, 1, "", kBlack, kBlack},
    {"Label67", Label, {}, 14, 36, 1, 9, "", kBlack, kBlack},

    // Load shows the BAR options with L15 and L31, or optPF with L30.
    {"Frame5", Frame, {}, 12, 48, 13, 16, "", kDarkGrey, kBlack},
    {"Label25", Label, "Frame5", 0, 0, 1, 13, "    CHART", kRed, kWhite},
    {"Label26", Label, "Frame5", 1, 0, 1, 13, "    TYPE", kRed, kWhite},
    {"Label27", Label, "Frame5", 1, 13, 2, 1, "", kBlack, kBlack},
    {"Label28", Label, "Frame5", 2, 1, 1, 12, "", kBlack, kBlack},
    {"optBARday", Option, "Frame5", 4, 0, 1, 13, "BAR Day", kYellow, kBlack, Visible, 18,
     Selected},
    {"optBARweek", Option, "Frame5", 5, 0, 1, 13, "BAR Week", kYellow, kBlack, Visible, 19},
    {"optBARmonth", Option, "Frame5", 6, 0, 1, 13, "BAR Month", kYellow, kBlack, Visible, 20},
    {"optBARqtr", Option, "Frame5", 7, 0, 1, 13, "BAR Qtr", kYellow, kBlack, Visible, 21},
    {"optBARyear", Option, "Frame5", 8, 0, 1, 13, "BAR Year", kYellow, kBlack, Visible, 22},
    {"optPF", Option, "Frame5", 9, 0, 1, 13, "PF", kYellow, kBlack, Visible, 23},
    {"L15", Label, "Frame5", 9, 1, 1, 12, "", kBlack, kBlack},
    {"L31", Label, "Frame5", 5, 13, 5, 1, "", kBlack, kBlack},
    {"L30", Label, "Frame5", 10, 1, 1, 13, "", kBlack, kBlack},

    {"Frame9", Frame, {}, 12, 65, 13, 15, "", kDarkGrey, kBlack},
    {"Label53", Label, "Frame9", 0, 0, 1, 12, "  LINES", kRed, kWhite},
    {"Label54", Label, "Frame9", 1, 0, 1, 12, "  PER INCH", kRed, kWhite},
    {"Label56", Label, "Frame9", 1, 12, 2, 1, "", kBlack, kBlack},
    {"Label57", Label, "Frame9", 2, 1, 1, 11, "", kBlack, kBlack},
    {"optLperinch6", Option, "Frame9", 4, 0, 1, 12, "  6", kYellow, kBlack, Visible, 24},
    {"optLperinch8", Option, "Frame9", 5, 0, 1, 12, "  8", kYellow, kBlack, Visible, 25},
    {"optLperinch12", Option, "Frame9", 6, 0, 1, 12, " 12", kYellow, kBlack, Visible, 26},
    {"optLperinch18", Option, "Frame9", 7, 0, 1, 12, " 18", kYellow, kBlack, Visible, 27},
    {"optLperinch24", Option, "Frame9", 8, 0, 1, 12, " 24", kYellow, kBlack, Visible, 28},
    {"optLperinch30", Option, "Frame9", 9, 0, 1, 12, " 30", kYellow, kBlack, Visible, 29,
     Selected},
    {"Label50", Label, "Frame9", 5, 12, 6, 1, "", kBlack, kBlack},
    {"Label42", Label, "Frame9", 10, 1, 1, 11, "", kBlack, kBlack},

    {"Label61", Label, {}, 15, 3, 1, 28, " ENTER THE OK BUTTON TO RUN", kDarkGrey, kWhite},

    {"Frame7", Frame, {}, 16, 0, 9, 15, "", kDarkGrey, kBlack},
    {"Label43", Label, "Frame7", 0, 0, 1, 12, "  REVERSE %", kRed, kWhite},
    {"Label44", Label, "Frame7", 1, 0, 1, 12, "  FOR", kRed, kWhite},
    {"Label45", Label, "Frame7", 2, 0, 1, 12, "  PF CHART", kRed, kWhite},
    {"Label46", Label, "Frame7", 1, 12, 3, 1, "", kBlack, kBlack},
    {"Label47", Label, "Frame7", 3, 1, 1, 11, "", kBlack, kBlack},
    {"txtREVERSE", TextBox, "Frame7", 5, 1, 1, 11, "", kYellow, kBlack, Visible, 15},

    {"Frame4", Frame, {}, 16, 16, 9, 15, "", kDarkGrey, kBlack},
    {"Label29", Label, "Frame4", 0, 0, 1, 12, " CHART", kRed, kWhite},
    {"Label32", Label, "Frame4", 1, 0, 1, 12, " BEGIN DATE", kRed, kWhite},
    {"Label60", Label, "Frame4", 2, 0, 1, 12, " YYYYMMDD", kRed, kWhite},
    {"Label34", Label, "Frame4", 1, 12, 3, 1, "", kBlack, kBlack},
    {"Label33", Label, "Frame4", 3, 1, 1, 11, "", kBlack, kBlack},
    {"txtBEGINDATE", TextBox, "Frame4", 5, 1, 1, 11, "", kYellow, kBlack, Visible, 16},

    {"Frame10", Frame, {}, 16, 32, 9, 15, "", kDarkGrey, kBlack},
    {"Label37", Label, "Frame10", 0, 0, 1, 12, "  THRU", kRed, kWhite},
    {"Label38", Label, "Frame10", 1, 0, 1, 12, "  END DATE", kRed, kWhite},
    {"Label35", Label, "Frame10", 2, 0, 1, 12, "  YYYYMMDD", kRed, kWhite},
    {"Label40", Label, "Frame10", 1, 12, 3, 1, "", kBlack, kBlack},
    {"Label39", Label, "Frame10", 3, 1, 1, 11, "", kBlack, kBlack},
    {"txtENDDATE", TextBox, "Frame10", 5, 1, 1, 11, "", kYellow, kBlack, Visible, 17},
};
// clang-format on

// The controls that only one chart kind shows.
constexpr std::string_view kBarOnly[] = {"optBARday",  "optBARweek", "optBARmonth", "optBARqtr",
                                         "optBARyear", "L15",        "L31"};
// Frame7 contains the reversal headings and txtREVERSE, so its one name covers that whole box.
// optPF and L30 lie in Frame5, which both chart kinds use, and so have to be named one by one. The
// two lists must not show together: L15, the shadow under optBARyear, takes row 9 of Frame5 from
// column 1 to 12, and optPF stands in that same row.
constexpr std::string_view kPointFigureOnly[] = {"Frame7", "optPF", "L30"};

// The DATA TO BE USED options in the order OK looks for the selected one.
constexpr std::string_view kDataOptions[] = {"optHLC", "optHL", "optHigh", "optLow", "optClose"};

// Every BAR option goes through here, so the kind and the period are written together and a bar
// chart chosen from the table below is not left with BarPeriod::none. The optPF row does the
// reverse and takes the period away.
void barChart(ChartSettings& settings, BarPeriod period) {
    // With this kind Dialogs::optionsOk lets any reversal percent pass. It has to, because
    // showControlsFor hides Frame7 for a bar chart and the user could not correct the entry there.
    settings.chartKind = ChartKind::bar;
    settings.barPeriod = period;
}

// What the Click of each option button writes.
struct OptionClick {
    // Must match a control name in kLayout, as the OptionsForm constructor looks the button up by
    // it.
    std::string_view option;
    // A plain function pointer is enough because the lambdas below capture nothing. They get the
    // settings as an argument, so this one constant table can serve any OptionsForm, whichever
    // ChartSettings it was given.
    void (*click)(ChartSettings&);
};

// Holds one row for each option button in kLayout, the hidden optHigh and optLow included; a
// button added there needs a row here, or selecting it writes no setting. A row writes just the
// fields of its own frame, so the order of rows has no effect on the result. Take the draw speeds
// from the values and not from the names: optLpersec1000 writes 10000 and optLpersec100 writes 40,
// while optLpersec10 does write 10.
constexpr OptionClick kClicks[] = {
    {"optScreen", [](ChartSettings& s) { s.displayTarget = DisplayTarget::screen; }},
    {"optPrinter", [](ChartSettings& s) { s.displayTarget = DisplayTarget::printer; }},
    {"optBoth", [](ChartSettings& s) { s.displayTarget = DisplayTarget::both; }},
    {"optLpersec1000", [](ChartSettings& s) { s.drawSpeed = 10000; }},
    {"optLpersec100", [](ChartSettings& s) { s.drawSpeed = 40; }},
    {"optLpersec10", [](ChartSettings& s) { s.drawSpeed = 10; }},
    {"optEpson24", [](ChartSettings& s) { s.printerKind = PrinterKind::epson24; }},
    {"optEpson9", [](ChartSettings& s) { s.printerKind = PrinterKind::epson9; }},
    {"optIBM", [](ChartSettings& s) { s.printerKind = PrinterKind::ibm; }},
    {"optHP", [](ChartSettings& s) { s.printerKind = PrinterKind::hp; }},
    {"optHLC", [](ChartSettings& s) { s.priceBasis = PriceBasis::highLowClose; }},
    {"optHL", [](ChartSettings& s) { s.priceBasis = PriceBasis::highLow; }},
    {"optHigh", [](ChartSettings& s) { s.priceBasis = PriceBasis::high; }},
    {"optLow", [](ChartSettings& s) { s.priceBasis = PriceBasis::low; }},
    {"optClose", [](ChartSettings& s) { s.priceBasis = PriceBasis::close; }},
    {"optBARday", [](ChartSettings& s) { barChart(s, BarPeriod::day); }},
    {"optBARweek", [](ChartSettings& s) { barChart(s, BarPeriod::week); }},
    {"optBARmonth", [](ChartSettings& s) { barChart(s, BarPeriod::month); }},
    {"optBARqtr", [](ChartSettings& s) { barChart(s, BarPeriod::quarter); }},
    {"optBARyear", [](ChartSettings& s) { barChart(s, BarPeriod::year); }},
    {"optPF",
     [](ChartSettings& s) {
         // From here on Dialogs::optionsOk demands a reversal percent above 0. An entry of 0 then
         // leads to H1DJIM3, or to H1DJIM2 when a date is wrong as well.
         s.chartKind = ChartKind::pointAndFigure;
         // Clears the period an earlier BAR option left behind. After optBARweek and then optPF
         // the settings hold pointAndFigure with none, not with week; going back to optBARweek
         // sets both fields again through barChart.
         s.barPeriod = BarPeriod::none;
     }},
    {"optLperinch6", [](ChartSettings& s) { s.linesPerInch = 6; }},
    {"optLperinch8", [](ChartSettings& s) { s.linesPerInch = 8; }},
    {"optLperinch12", [](ChartSettings& s) { s.linesPerInch = 12; }},
    {"optLperinch18", [](ChartSettings& s) { s.linesPerInch = 18; }},
    {"optLperinch24", [](ChartSettings& s) { s.linesPerInch = 24; }},
    {"optLperinch30", [](ChartSettings& s) { s.linesPerInch = 30; }},
};

// Turns control names into handles once, so that showControlsFor needs no lookup by name each time
// it runs. The span lets one function take both lists, seven names for the bar chart and three for
// point and figure. The handles come out in the order of the names, and an empty list gives an
// empty vector.
std::vector<ControlHandle> handles(const FormLayout& layout,
                                   std::span<const std::string_view> names) {
    std::vector<ControlHandle> found;
    for (const std::string_view name : names) found.push_back(ControlHandle::named(layout, name));
    return found;
}

}  // namespace

// constinit makes the compiler reject this design unless it can be initialized as a constant, so
// it is ready before any start-up code that runs in another unit. Dialogs::form finds a form by
// comparing the address of its design, so callers must pass this very object; a copy with the same
// contents would not match.
constinit const FormDesign H1DJIM1{
    "H1DJIM1", "USE TAB AND ARROWS TO MOVE AND SELECT -- ENTER THE OK BUTTON TO RUN", kDarkGrey,
    kYellow, kLayout};

// Needs only the layout, not a form on the screen, which is why optionsFormKeys can build the same
// code for a FormKeys. The handles are found here and kept, and the controls themselves are passed
// in with each call. dataOptions_ is filled by index from 0 to 4: a sixth name in kDataOptions
// would be ignored until the array in dialog_forms.h and this list both grow.
OptionsCode::OptionsCode(const FormLayout& layout)
    : barOnly_(handles(layout, kBarOnly)),
      pointFigureOnly_(handles(layout, kPointFigureOnly)),
      barDay_(OptionHandle::named(layout, "optBARday")),
      pointFigureKind_(OptionHandle::named(layout, "optPF")),
      dataOptions_{OptionHandle::named(layout, kDataOptions[0]),
                   OptionHandle::named(layout, kDataOptions[1]),
                   OptionHandle::named(layout, kDataOptions[2]),
                   OptionHandle::named(layout, kDataOptions[3]),
                   OptionHandle::named(layout, kDataOptions[4])} {}

// Sets both lists on every call, one shown and the other hidden, so the result does not depend on
// what an earlier choice left visible. For pointFigure, bar is false: the five BAR options with
// L15 and L31 are hidden, Frame7, optPF and L30 are shown, and optPF becomes the selected kind.
void OptionsCode::showControlsFor(LiveControls& form, MenuChoice choice) const {
    const bool bar = choice == MenuChoice::bar;
    for (const ControlHandle control : barOnly_) form.setVisible(control, bar);
    for (const ControlHandle control : pointFigureOnly_) form.setVisible(control, !bar);
    // The design has optBARday selected. Without this step a point and figure form would keep a
    // hidden button as the selection of Frame5, while optPF, the one kind the user can see there,
    // stayed unselected.
    form.select(bar ? barDay_ : pointFigureKind_);
}

// Dialogs::optionsOk calls this before it decides whether the entries pass, so the focus ends up
// in the same place for a good entry and a bad one. afterOptionsOk repeats the move on a FormKeys,
// and the two must agree or the keys typed next would start from the wrong control.
void OptionsCode::focusSelectedDataOption(LiveControls& form) const {
    // The first selected option wins. With optClose selected, the four before it fail the test and
    // the fifth takes the focus. If none is selected the loop runs out and the focus stays where
    // it was.
    for (const OptionHandle option : dataOptions_) {
        if (form.selected(option)) {
            // This takes the focus off the button that ended the display. optHLC, for example, has
            // tab order 14, just ahead of txtREVERSE at 15 and the date boxes at 16 and 17, so a
            // user who comes back to the form is close to the entries.
            form.setFocus(option);
            return;
        }
    }
}

// Members are initialized in the order dialog_forms.h declares them, so form has to stay first
// there: code and all the handles are taken from it. Dialogs compares exit and back with the
// button that showModal returns and treats any other as OK. Label68 and Label69 are empty in the
// design and get the daily file's dates later; a blank and eight digits, as in " 19900102", fit
// their 10 columns. The Load step is attached by Dialogs, which knows the menu choice.
OptionsForm::OptionsForm(FormScreen& screen, ChartSettings& settings)
    : form(screen, H1DJIM1),
      code(form.layout()),
      ok(form.button("cmdOK")),
      exit(form.button("cmdExit")),
      back(form.button("cmdBack")),
      reversal(form.textBox("txtREVERSE")),
      beginDate(form.textBox("txtBEGINDATE")),
      endDate(form.textBox("txtENDDATE")),
      firstDate(form.label("Label68")),
      lastDate(form.label("Label69")) {
    // Button names are resolved once here, while the form is being built, and the Clicks then work
    // without the table's names.
    for (const OptionClick& row : kClicks) {
        // The Click keeps a reference to the caller's ChartSettings, not a copy, so selecting an
        // option changes the settings the rest of the program reads. That object must therefore
        // outlive this form. The function pointer is copied into the lambda, which leaves it
        // independent of the loop variable.
        form.onClick(form.option(row.option), [&settings, click = row.click] { click(settings); });
    }
}

}  // namespace dji
