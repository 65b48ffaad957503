// The main menu, the options form and the correction forms, driven by key scripts through
// the main loop.
#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "dialog_fixture.h"
#include "support/codes.h"

namespace dji {
namespace {

using test::DialogMachine;

// The strings of this file are initialised from top to bottom, so the two that open a form must
// stay above those that are built from them.
const std::string kBar = test::barChart();
const std::string kPointFigure = test::pointFigureChart();
// From the menu: the options form's OK with its boxes empty, or its Back.
const std::string kBarOk = kBar + test::barForm().press("cmdOK").keys();
// With the reversal and both dates empty, this OK ends on H1DJIM2, the form that corrects both
// parts.
const std::string kPointFigureOk = kPointFigure + test::pointFigureForm().press("cmdOK").keys();
// Back ends on the main menu with the focus on Exit, which is where menu keys start from, so
// another menu choice can be appended directly.
const std::string kBarBack = kBar + test::barForm().press("cmdBack").keys();
const std::string kPointFigureBack = kPointFigure + test::pointFigureForm().press("cmdBack").keys();

// Bar form entries typed from where the menu opens it, then OK.
std::string barEntries(std::string_view begin, std::string_view end) {
    // The test:: qualifier is needed: without it the function would call itself. The fixture's
    // version returns the FormKeys, for tests that go on typing on the same form; this one gives
    // only the text.
    return test::barEntries(begin, end).keys();
}

// Point-and-figure form entries typed from where the menu opens it, then OK.
std::string pointFigureEntries(std::string_view reversal, std::string_view begin,
                               std::string_view end) {
    // As with barEntries, the qualifier selects the fixture's function, and only the finished key
    // text is returned.
    return test::pointFigureEntries(reversal, begin, end).keys();
}

// The reversal typed on the reversal form (H1DJIM3) as it is first shown, then OK.
std::string reversalAgain(std::string_view reversal) {
    // A new FormKeys counts its steps from the form's first focus, so this fits only a form that
    // has just opened. After a warning the focus is on OK, and the keys must go on from the same
    // FormKeys.
    return FormKeys(H1DJIM3).focus("txtREVERSE3").type(reversal).press("cmdOK").keys();
}

// Coming back from the options form puts the focus on Exit again and not on the button that was
// pressed. The keys that open a form count on this, since they step from Exit.
TEST(MainMenu, TheFocusIsOnExitAtEveryDisplay) {
    struct Row {
        std::string keys;
        const char* focus;
    };
    // The empty script ends at the menu's first wait, so that row sees the focus as first
    // displayed. The last row goes through both options forms and ends on the third display of the
    // menu.
    const Row rows[] = {
        {"", "cmdExit"},
        // The focus moved away on the menu.
        {FormKeys(H1DJIM6).tabTo("cmdGENERATECHARTPF").backTabTo("cmdGENERATECHARTBAR").keys(),
         "cmdGENERATECHARTBAR"},
        {kBarBack, "cmdExit"},
        {kBarBack + kPointFigureBack, "cmdExit"},
    };
    for (const Row& row : rows) {
        DialogMachine machine(row.keys);
        machine.run();
        EXPECT_TRUE(machine.scriptUsedUp()) << row.keys;
        EXPECT_EQ(machine.formOnScreen(), "H1DJIM6") << row.keys;
        EXPECT_EQ(machine.focus(), row.focus) << row.keys;
    }
}

// A frontend with a pointer sends clicks on text cells to the machine's pointer.
TEST(MainMenu, AClickOnAButtonPressesIt) {
    // With an empty script the click is the only input. It is queued before run() and is taken
    // before the used-up script ends the program, which then happens on the options form.
    DialogMachine machine("");
    machine.machine.pointer.push(Click{5, 20});  // inside " GENERATE BAR CHART "
    machine.run();
    EXPECT_EQ(machine.formOnScreen(), "H1DJIM1");
    EXPECT_EQ(machine.settings.chartKind, ChartKind::bar);
}

// The menu choice sets the chart kind and the bar period in the settings and decides which
// controls of the one options form H1DJIM1 are visible.
TEST(MainMenu, AChartKindOpensTheOptionsFormInItsMode) {
    struct Row {
        std::string keys;
        MenuChoice menuChoice;
        const char* chartKind;
        const char* barPeriod;
    };
    const Row rows[] = {{kBar, MenuChoice::bar, "B", "D"},
                        {kPointFigure, MenuChoice::pointFigure, "P", ""}};
    for (const Row& row : rows) {
        DialogMachine machine(row.keys);
        machine.run();
        EXPECT_EQ(machine.formOnScreen(), "H1DJIM1");
        EXPECT_FALSE(machine.loaded(H1DJIM6)) << "the menu is unloaded while the options run";
        // A list of exactly one choice also shows that the menu was not displayed a second time.
        EXPECT_EQ(machine.choices, std::vector<MenuChoice>{row.menuChoice});
        const ChartSettings& settings = machine.settings;
        EXPECT_EQ(settings.chartKind, test::kind(row.chartKind));
        EXPECT_EQ(settings.barPeriod, test::period(row.barPeriod));
        EXPECT_EQ(machine.focus(), "optScreen");
        const bool bar = row.menuChoice == MenuChoice::bar;
        // These controls are visible for the bar chart only, and those of the next loop for point
        // and figure only, so each name is checked in both modes.
        for (const char* name :
             {"optBARday", "optBARweek", "optBARmonth", "optBARqtr", "optBARyear", "L15", "L31"}) {
            EXPECT_EQ(machine.of(H1DJIM1, name).visible, bar) << name;
        }
        for (const char* name : {"Frame7", "optPF", "L30"}) {
            EXPECT_EQ(machine.of(H1DJIM1, name).visible, !bar) << name;
        }
        // The captions on this form carry a space before the date, while the labels of the
        // correction forms hold the bare date.
        EXPECT_EQ(machine.text(H1DJIM1, "Label68"), " 19900102");
        EXPECT_EQ(machine.text(H1DJIM1, "Label69"), " 19951231");
    }
}

TEST(OptionsForm, OptionButtonsWriteTheSettings) {
    // Each group in turn, by Down or by Up, the text boxes passed by.
    FormKeys options = test::barForm();
    // Each call continues from the group where the one before left the focus. The groups are
    // visited in tab order, and chooseUp reaches its option with Up where choose uses Down.
    options.choose("optPrinter").choose("optLpersec10").chooseUp("optIBM").chooseUp("optHL");
    options.choose("optBARmonth").chooseUp("optLperinch18");
    DialogMachine machine(kBar + options.keys());
    machine.run();
    // No OK is pressed in this test: moving the selection within a group writes the setting at
    // once.
    const ChartSettings& settings = machine.settings;
    EXPECT_EQ(settings.displayTarget, DisplayTarget::printer);
    EXPECT_EQ(settings.drawSpeed, 10);
    EXPECT_EQ(settings.printerKind, PrinterKind::ibm);
    EXPECT_EQ(settings.priceBasis, PriceBasis::highLow);
    EXPECT_EQ(settings.chartKind, ChartKind::bar);
    EXPECT_EQ(settings.barPeriod, BarPeriod::month);
    EXPECT_EQ(settings.linesPerInch, 18);
    // The last group visited keeps the focus, on the option that was selected in it.
    EXPECT_EQ(machine.focus(), "optLperinch18");
}

// Back unloads the form, so the next menu choice loads it anew with the design's selections and
// empty boxes. The settings must return to the same defaults, or they would disagree with the
// buttons on the screen.
TEST(OptionsForm, BackAndANewChoiceStartFromTheDesign) {
    // Bar form: Printer, Medium, Epson 24, H L, a begin date, BAR Week, 24 lines per inch;
    // then Back and the point-and-figure form.
    FormKeys changes = test::barForm();
    changes.choose("optPrinter").choose("optLpersec100").choose("optEpson24").chooseUp("optHL");
    changes.focus("txtBEGINDATE").type("19950615").choose("optBARweek").chooseUp("optLperinch24");
    // Back is pressed on the same FormKeys that made the changes, and the menu keys follow it
    // because the menu opens with the focus on Exit.
    DialogMachine machine(kBar + changes.press("cmdBack").keys() + kPointFigure);
    machine.run();
    EXPECT_TRUE(machine.scriptUsedUp());
    EXPECT_EQ(machine.formOnScreen(), "H1DJIM1");
    const ChartSettings& settings = machine.settings;
    // None of the changed values survives: the target was the printer, the speed 100 and the lines
    // per inch 24 before Back was pressed.
    EXPECT_EQ(settings.displayTarget, DisplayTarget::screen);
    EXPECT_EQ(settings.drawSpeed, 10000);
    EXPECT_EQ(settings.printerKind, PrinterKind::hp);
    EXPECT_EQ(settings.priceBasis, PriceBasis::highLowClose);
    EXPECT_EQ(settings.linesPerInch, 30);
    EXPECT_EQ(settings.chartKind, ChartKind::pointAndFigure);
    EXPECT_EQ(settings.barPeriod, BarPeriod::none);
    for (const char* name :
         {"optScreen", "optLpersec1000", "optHP", "optHLC", "optPF", "optLperinch30"}) {
        EXPECT_TRUE(machine.of(H1DJIM1, name).selected) << name;
    }
    // Besides the options chosen before Back, optBARday is checked here, since it must not stay
    // selected next to optPF.
    for (const char* name : {"optPrinter", "optLpersec100", "optEpson24", "optHL", "optBARday",
                             "optBARweek", "optLperinch24"}) {
        EXPECT_FALSE(machine.of(H1DJIM1, name).selected) << name;
    }
    for (const char* box : {"txtREVERSE", "txtBEGINDATE", "txtENDDATE"}) {
        EXPECT_EQ(machine.text(H1DJIM1, box), "") << box;
    }
}

// A wrong reversal alone leads to H1DJIM3, wrong dates alone to H1DJIM4 and both to H1DJIM2. A bar
// chart with an empty reversal box still goes to H1DJIM4, so the reversal plays no part there.
TEST(OptionsForm, OkSendsAWrongEntryToItsCorrectionForm) {
    struct Row {
        const char* what;
        std::string keys;
        const char* form;
        int32_t beginDate;
        int32_t endDate;
    };
    // Dates are read as leading numbers: 1995/01/03 stops at the slash and gives 1995, far below
    // the first date 19900102. 19950230 lies between the file's dates as a number and is refused
    // because February has no such day. The file's own first date is a good begin date, so the row
    // that pairs it with 19960101 fails on its end date.
    const Row rows[] = {
        {"bar chart, empty dates", kBarOk, "H1DJIM4", 0, 0},
        {"bar chart, begin a day before the first date", kBar + barEntries("19900101", "19950615"),
         "H1DJIM4", 19900101, 19950615},
        {"bar chart, end after the last date", kBar + barEntries("19900102", "19960101"), "H1DJIM4",
         19900102, 19960101},
        {"bar chart, 30 February", kBar + barEntries("19950230", "19950615"), "H1DJIM4", 19950230,
         19950615},
        {"bar chart, a date with slashes", kBar + barEntries("1995/01/03", "19950615"), "H1DJIM4",
         1995, 19950615},
        {"point and figure, no reversal",
         kPointFigure + pointFigureEntries("", "19950103", "19950615"), "H1DJIM3", 19950103,
         19950615},
        {"point and figure, negative reversal",
         kPointFigure + pointFigureEntries("-2", "19950103", "19950615"), "H1DJIM3", 19950103,
         19950615},
        {"point and figure, reversal 0 and 30 February",
         kPointFigure + pointFigureEntries("0", "19950230", "19950615"), "H1DJIM2", 19950230,
         19950615},
        {"point and figure, empty boxes", kPointFigureOk, "H1DJIM2", 0, 0},
        {"point and figure, reversal 3 and bad dates",
         kPointFigure + pointFigureEntries("3", "19950103", "19950631"), "H1DJIM4", 19950103,
         19950631},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        DialogMachine machine(row.keys);
        machine.run();
        EXPECT_TRUE(machine.scriptUsedUp());
        EXPECT_EQ(machine.formOnScreen(), row.form);
        // The options form leaves the screen while a correction form is up but stays loaded, which
        // is why its state can be read here.
        EXPECT_FALSE(machine.dialogs.form(H1DJIM1).state()->shown);
        // The numbers read from the boxes reach the settings even when the entries are refused,
        // with 0 for an empty box.
        EXPECT_EQ(machine.settings.beginDate, row.beginDate);
        EXPECT_EQ(machine.settings.endDate, row.endDate);
        EXPECT_FALSE(machine.dialogs.dateBad());
        // Opening a correction form makes no sound; the tone belongs to a refused OK on the
        // correction form itself.
        EXPECT_TRUE(machine.machine.speaker.history().empty());
    }
}

// The shell's side of a chart start: the entries pass, the form leaves the screen for the
// chart and comes back as it was.
TEST(OptionsForm, GoodEntriesAreAcceptedAndTheFormComesBackAsItWasAfterTheChart) {
    // After OK the focus is on the data option, and Back is pressed from there.
    FormKeys options = test::barEntries("19950103", "19950615");
    // Tells the key counter where the program put the focus after OK. Without this the steps to
    // Back would be counted from the OK button; from the data option they are four BackTabs and
    // Enter.
    afterOptionsOk(options);
    DialogMachine machine(kBar + options.press("cmdBack").keys());
    Dialogs& dialogs = machine.dialogs;
    // The dialogs are called one by one here instead of through run(), so that the state between
    // the two displays of the form can be checked.
    EXPECT_EQ(dialogs.showMainMenu(), MenuChoice::bar);
    EXPECT_EQ(dialogs.showChartOptions(), OptionsEnd::accepted);
    EXPECT_EQ(machine.settings.beginDate, 19950103);
    EXPECT_EQ(machine.settings.endDate, 19950615);
    EXPECT_EQ(machine.settings.chartKind, ChartKind::bar);
    EXPECT_EQ(machine.formOnScreen(), "H1DJIM1");
    EXPECT_EQ(machine.focus(), "optHLC");
    EXPECT_FALSE(dialogs.dateBad());
    EXPECT_FALSE(machine.loaded(H1DJIM4));

    dialogs.hideChartOptions();
    EXPECT_EQ(machine.formOnScreen(), "");
    // Hiding leaves the text screen equal to a newly made one, with nothing of the form under the
    // chart.
    EXPECT_EQ(machine.machine.text.dumpText(), TextScreen().dumpText());
    EXPECT_EQ(machine.text(H1DJIM1, "txtBEGINDATE"), "19950103") << "hiding unloaded the form";

    // The second display takes up the script after the first OK and reaches Back, which unloads
    // the form. The call returns normally, because no wait comes after the last key.
    EXPECT_EQ(dialogs.showChartOptions(), OptionsEnd::back);
    EXPECT_TRUE(machine.scriptUsedUp());
    EXPECT_FALSE(machine.loaded(H1DJIM1));
    EXPECT_EQ(machine.formOnScreen(), "");
    EXPECT_TRUE(machine.machine.speaker.history().empty());
}

TEST(DatesForm, WarnsUntilTheDatesAreGoodAndCopiesThemBack) {
    // One FormKeys serves both attempts, as it remembers that the focus is on OK after the first.
    FormKeys dates(H1DJIM4);
    // 19900101 is one day before the file's first date, so this OK is refused. takeKeys hands over
    // the keys so far and keeps the focus position, so the later keys neither repeat them nor
    // start again from the first box.
    const std::string warned =
        kBarOk + test::correctDates(dates, "19900101", "19950615").takeKeys();
    {
        DialogMachine machine(warned);
        machine.run();
        EXPECT_EQ(machine.formOnScreen(), "H1DJIM4");
        // A refused OK sounds one tone and makes the warning labels visible.
        EXPECT_EQ(machine.machine.speaker.history(), (std::vector<Tone>{{800, 1}}));
        for (const char* band : {"Label23", "Label22", "Label24"}) {
            EXPECT_TRUE(machine.of(H1DJIM4, band).visible) << band;
        }
        // Both boxes are emptied, although the end date 19950615 was good, so both dates have to
        // be typed again.
        EXPECT_EQ(machine.text(H1DJIM4, "txtBEGINDATE4"), "");
        EXPECT_EQ(machine.text(H1DJIM4, "txtENDDATE4"), "");
        EXPECT_FALSE(machine.dialogs.dateBad());
        EXPECT_EQ(machine.focus(), "cmdOK");
    }
    // From OK, where the warning leaves the focus, dates kept exactly as typed, within the
    // file's dates once read as numbers.
    DialogMachine machine(warned + test::correctDates(dates, " 19900102", "19951231.0x").keys());
    machine.run();
    EXPECT_TRUE(machine.scriptUsedUp());
    EXPECT_EQ(machine.formOnScreen(), "H1DJIM1");
    EXPECT_FALSE(machine.loaded(H1DJIM4));
    // The leading space and the trailing characters are copied as they were typed. Only the range
    // check reads the texts as numbers, here 19900102 and 19951231, which are the file's own
    // limits and are allowed.
    EXPECT_EQ(machine.text(H1DJIM1, "txtBEGINDATE"), " 19900102");
    EXPECT_EQ(machine.text(H1DJIM1, "txtENDDATE"), "19951231.0x");
    EXPECT_EQ(machine.focus(), "optHLC") << "OK moved the focus to the data option";
    // The one tone is from the first attempt; the accepted one adds none.
    EXPECT_EQ(machine.machine.speaker.history().size(), 1u);
}

TEST(DatesForm, ABoundaryAboveTheLastDateIsOutsideEvenWhenItRoundsInside) {
    // 19951231.4 would round to the last date 19951231, but the comparison uses the unrounded
    // number, which is greater, so the form stays up and warns.
    DialogMachine machine(kBarOk + test::correctDates("19900102", "19951231.4"));
    machine.run();
    EXPECT_EQ(machine.formOnScreen(), "H1DJIM4");
    EXPECT_EQ(machine.machine.speaker.history().size(), 1u);
}

TEST(ReversalForm, WarnsOnNoReversalAndCopiesAGoodOneExactlyAsTyped) {
    // The dates are good, so only the reversal is wrong and OK opens H1DJIM3 and not the form for
    // both.
    const std::string toReversalForm =
        kPointFigure + pointFigureEntries("", "19950103", "19950615");
    {
        DialogMachine machine(toReversalForm + reversalAgain("0"));
        machine.run();
        EXPECT_EQ(machine.formOnScreen(), "H1DJIM3");
        // The same tone and emptied box as on the dates form follow a refused reversal.
        EXPECT_EQ(machine.machine.speaker.history(), (std::vector<Tone>{{800, 1}}));
        EXPECT_TRUE(machine.of(H1DJIM3, "Label22").visible);
        EXPECT_EQ(machine.text(H1DJIM3, "txtREVERSE3"), "");
    }
    FormKeys reversal(H1DJIM3);
    // After the refused 0 the focus is on OK, so the keys must tab back to the box. It was emptied
    // by the warning, and the new text therefore stands alone in it.
    reversal.type("0").press("cmdOK").tabTo("txtREVERSE3").type("0.50 %").press("cmdOK");
    DialogMachine machine(toReversalForm + reversal.keys());
    machine.run();
    EXPECT_TRUE(machine.scriptUsedUp());
    EXPECT_EQ(machine.formOnScreen(), "H1DJIM1");
    EXPECT_FALSE(machine.loaded(H1DJIM3));
    // The text 0.50 % is accepted as a number above zero and copied with its blank and percent
    // sign.
    EXPECT_EQ(machine.text(H1DJIM1, "txtREVERSE"), "0.50 %");
    EXPECT_EQ(machine.text(H1DJIM1, "txtBEGINDATE"), "19950103");
}

// Each part is judged on its own. A good part is copied to the options form at once, and a wrong
// one is left to the form for that part alone. Only when both are wrong does H1DJIM2 stay, sound
// its tone and copy nothing.
TEST(ReversalAndDatesForm, HandsTheWrongPartToItsOwnForm) {
    struct Row {
        const char* what;
        std::string keys;  // typed on H1DJIM2, from its reversal box
        const char* form;
        const char* reversal;  // in the options form afterwards
        const char* begin;
        const char* end;
        size_t tones;
    };
    // In the second row 3 is copied while the options form keeps its old begin date 19950230, and
    // H1DJIM4 opens for the dates. In the third the new begin date 19950103 is copied and H1DJIM3
    // opens. In the first row 1995063 has only seven digits and is below the first date.
    const Row rows[] = {
        {"both wrong", test::correctReversalAndDates("0", "19950103", "1995063"), "H1DJIM2", "0",
         "19950230", "19950615", 1},
        {"reversal good, dates out of range",
         test::correctReversalAndDates("3", "19890103", "19950615"), "H1DJIM4", "3", "19950230",
         "19950615", 0},
        {"reversal 0, dates good", test::correctReversalAndDates("0", "19950103", "19950615"),
         "H1DJIM3", "0", "19950103", "19950615", 0},
        {"all good", test::correctReversalAndDates(".03", "19950103", "19950614"), "H1DJIM1", ".03",
         "19950103", "19950614", 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // The options form starts with reversal 0 and 30 February, both wrong, so every row opens
        // H1DJIM2 first.
        DialogMachine machine(kPointFigure + pointFigureEntries("0", "19950230", "19950615") +
                              row.keys);
        machine.run();
        EXPECT_TRUE(machine.scriptUsedUp());
        EXPECT_EQ(machine.formOnScreen(), row.form);
        // The std::string makes this a comparison of characters; two const char pointers would be
        // compared by address.
        EXPECT_EQ(machine.loaded(H1DJIM2), row.form == std::string("H1DJIM2"));
        EXPECT_EQ(machine.text(H1DJIM1, "txtREVERSE"), row.reversal);
        EXPECT_EQ(machine.text(H1DJIM1, "txtBEGINDATE"), row.begin);
        EXPECT_EQ(machine.text(H1DJIM1, "txtENDDATE"), row.end);
        EXPECT_EQ(machine.machine.speaker.history().size(), row.tones);
        EXPECT_FALSE(machine.dialogs.dateBad());
        // A refusal empties all three boxes, while the options form still holds the old entries
        // checked above.
        if (row.form == std::string("H1DJIM2")) {
            for (const char* box : {"txtREVERSE2", "txtBEGINDATE2", "txtENDDATE2"}) {
                EXPECT_EQ(machine.text(H1DJIM2, box), "") << box;
            }
        }
    }
}

TEST(ReversalAndDatesForm, TheHandedOverFormsCloseBackToTheOptions) {
    const std::string toBoth = kPointFigure + pointFigureEntries("0", "19950230", "19950615");
    // The first script has its dates accepted on H1DJIM2 and the reversal corrected on H1DJIM3.
    // The second has its reversal accepted and the dates corrected on H1DJIM4, as 19950231 is no
    // date.
    const std::string rows[] = {
        toBoth + test::correctReversalAndDates("0", "19950103", "19950615") + reversalAgain("2.5"),
        toBoth + test::correctReversalAndDates("3", "19950231", "19950615") +
            test::correctDates("19950103", "19950615"),
    };
    for (const std::string& keys : rows) {
        DialogMachine machine(keys);
        machine.run();
        EXPECT_TRUE(machine.scriptUsedUp());
        EXPECT_EQ(machine.formOnScreen(), "H1DJIM1");
        for (const FormDesign* design : {&H1DJIM2, &H1DJIM3, &H1DJIM4}) {
            const Form& form = machine.dialogs.form(*design);
            // The state is looked at only for a loaded form. Either being unloaded or being loaded
            // but hidden passes.
            EXPECT_FALSE(form.loaded() && form.state()->shown) << design->name;
        }
        EXPECT_EQ(machine.text(H1DJIM1, "txtBEGINDATE"), "19950103");
        EXPECT_EQ(machine.text(H1DJIM1, "txtENDDATE"), "19950615");
        // The scripts end with different reversals, 2.5 and 3, so the shared check is that the
        // wrong 0 was replaced.
        EXPECT_NE(machine.text(H1DJIM1, "txtREVERSE"), "0");
        // After a hand-over from one correction form to another, no modal display may be left open
        // beneath the options form.
        EXPECT_EQ(machine.dialogs.screen().modalDepth(), 0);
    }
}

TEST(CorrectionForms, ShowTheBoundDatesAfterEveryReload) {
    // H1DJIM4 twice (unloaded in between), then H1DJIM2.
    FormKeys options = test::barForm();
    // The empty dates open H1DJIM4 for the first time, and the good ones close it and unload it.
    std::string keys =
        kBar + options.press("cmdOK").takeKeys() + test::correctDates("19950103", "19950615");
    // The correction form has closed by now and the focus is on the data option, so the next keys
    // must be counted from there.
    afterOptionsOk(options);
    // The 9 typed into a begin box that already holds 19950103 spoils the date, so OK opens
    // H1DJIM4 again, newly loaded.
    DialogMachine machine(keys + options.focus("txtBEGINDATE").type("9").press("cmdOK").keys());
    machine.run();
    ASSERT_EQ(machine.formOnScreen(), "H1DJIM4");
    for (const char* label : {"Label1", "label1b"}) {
        EXPECT_EQ(machine.text(H1DJIM4, label), test::kFirstDate) << label;
    }
    for (const char* label : {"LABEL10", "Label10B"}) {
        EXPECT_EQ(machine.text(H1DJIM4, label), test::kLastDate) << label;
    }
    // The captions could be right without being drawn, so the dates are also looked for in the
    // screen's text.
    const std::string screen = machine.machine.text.dumpText();
    EXPECT_NE(screen.find("BETWEEN  19900102"), std::string::npos) << screen;
    EXPECT_NE(screen.find("AND  19951231"), std::string::npos) << screen;

    // H1DJIM2 has its own labels for the same two dates, and a separate machine opens it with
    // empty boxes.
    DialogMachine pointFigure(kPointFigureOk);
    pointFigure.run();
    ASSERT_EQ(pointFigure.formOnScreen(), "H1DJIM2");
    for (const char* label : {"Label25", "Label25B"}) {
        EXPECT_EQ(pointFigure.text(H1DJIM2, label), test::kFirstDate) << label;
    }
    for (const char* label : {"LABEL20", "LABEL20B"}) {
        EXPECT_EQ(pointFigure.text(H1DJIM2, label), test::kLastDate) << label;
    }
}

TEST(FormStatus, EveryFormSaysItIsOnShowAtEachOfItsWaits) {
    // The bar form and Back; the point-and-figure form with empty boxes; its reversal and
    // dates form given a good reversal only; the dates form given bad, then good dates; the
    // options form again after the entries pass, as the shell shows it after the chart.
    FormKeys options = test::pointFigureForm();
    std::string keys = kBarBack + kPointFigure + options.press("cmdOK").takeKeys();
    // The reversal 3 is good and the empty dates are not, so H1DJIM2 hands over to H1DJIM4.
    keys += test::correctReversalAndDates("3", "", "");
    FormKeys dates(H1DJIM4);
    // The inner call types the refused dates, and the outer one goes on with the same FormKeys
    // from OK, where the warning left the focus.
    keys += test::correctDates(test::correctDates(dates, "19890103", "19950615"), "19950103",
                               "19950615")
                .keys();
    afterOptionsOk(options);
    DialogMachine machine(keys + options.press("cmdOK").keys());
    machine.run();
    EXPECT_TRUE(machine.scriptUsedUp());
    // The options form's second OK passes, because the corrected entries were copied back into its
    // boxes.
    EXPECT_EQ(machine.accepted, 1);
    // The list has one entry for a run of waits with the same words. The refused dates therefore
    // add none, and neither does the options form shown again after it was accepted.
    EXPECT_EQ(machine.statusSequence(), (std::vector<std::string>{
                                            "main menu",
                                            "bar chart options",
                                            "main menu",
                                            "point and figure chart options",
                                            "correct the reversal and the dates",
                                            "correct the dates",
                                            "point and figure chart options",
                                        }));
}

TEST(FormStatus, WhatBecameOfTheLastChartGoesBeforeTheOptionsFormsWordsOnce) {
    // OK leaves the focus on the data group, from where OK is pressed again after the chart.
    FormKeys options = test::barEntries("19950103", "19950615");
    // Taking the keys here empties the FormKeys, so that the keys counted below are only those
    // typed after the chart.
    const std::string chart = kBar + options.takeKeys();
    afterOptionsOk(options);
    // The script is parsed because one keystroke can take several characters, as {Tab} does. From
    // the data option there are five Tabs and an Enter, which makes 6.
    const size_t keysAfterChart = parseKeyScript(options.press("cmdOK").keys()).size();
    DialogMachine machine(chart + options.keys());
    EXPECT_EQ(machine.dialogs.showMainMenu(), MenuChoice::bar);
    EXPECT_EQ(machine.dialogs.showChartOptions(), OptionsEnd::accepted);
    EXPECT_EQ(machine.dialogs.showChartOptions("chart printed: 2 sheets to LPT1.PRN"),
              OptionsEnd::accepted);
    // The second OK used up the script, so the third display meets its end at the first wait,
    // which shows up as ProgramExit.
    EXPECT_THROW(machine.dialogs.showChartOptions(), ProgramExit);
    const std::vector<std::string>& waits = machine.host.statusAtWaits;
    // There is one wait for each keystroke and one more that finds the script used up. The
    // positions worked out below rest on this count.
    ASSERT_EQ(waits.size(), machine.scriptLength + 1);
    // The menu's keys, the options form's keys up to OK, then the keys to OK after the chart,
    // and the wait that ends the script.
    const size_t afterChart = waits.size() - keysAfterChart - 1;
    // The last wait before the chart, the one that took the first OK, still has the form's words
    // alone.
    EXPECT_EQ(waits[afterChart - 1], "bar chart options");
    for (size_t wait = afterChart; wait < waits.size() - 1; ++wait) {
        EXPECT_EQ(waits[wait], "chart printed: 2 sheets to LPT1.PRN - bar chart options") << wait;
    }
    // The third display was given no words about a chart, and those of the second must not linger.
    EXPECT_EQ(waits.back(), "bar chart options");
}

TEST(CorrectionForms, GiveTheirGuidanceAsLinesOfText) {
    const std::string dates =
        "BEGIN DATE MUST BE BETWEEN 19900102 AND 19951231 FORMAT = YYYYMMDD "
        "DON'T USE SLASHES";
    // Dropping the five letters of BEGIN and putting END in front gives the second line, as the
    // rest of the two is the same.
    const std::string endDate = "END" + dates.substr(5);
    const std::string reversal =
        "REVERSE % MUST BE GREATER THAN ZERO 3 = 3 PERCENT .03 = .03 PERCENT";
    struct Row {
        const char* form;
        std::string keys;
        std::vector<std::string> guidance;
    };
    // The form for both parts gives the reversal line before the date lines. The options form
    // corrects nothing and gives an empty list.
    const Row rows[] = {
        {"H1DJIM2", kPointFigureOk, {reversal, dates, endDate}},
        {"H1DJIM3", kPointFigure + pointFigureEntries("0", "19950103", "19950615"), {reversal}},
        {"H1DJIM4", kBarOk, {dates, endDate}},
        {"H1DJIM1", kBar, {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.form);
        DialogMachine machine(row.keys);
        machine.run();
        ASSERT_EQ(machine.formOnScreen(), row.form);
        EXPECT_EQ(machine.dialogs.correctionGuidance(), row.guidance);
    }
}

// A used-up script and an Exit button both end run() with ProgramExit. The extra key tells them
// apart: it must still be untaken, or the script ran past Exit.
TEST(ExitButtons, EndTheProgramFromEveryForm) {
    struct Row {
        const char* form;
        std::string keys;  // ending with Exit; one more keystroke follows
    };
    const Row rows[] = {
        {"H1DJIM6", FormKeys(H1DJIM6).press("cmdExit").keys()},
        {"H1DJIM1", kBar + test::barForm().press("cmdExit").keys()},
        {"H1DJIM2", kPointFigureOk + FormKeys(H1DJIM2).press("cmdExit").keys()},
        {"H1DJIM3", kPointFigure + pointFigureEntries("", "19950103", "19950615") +
                        FormKeys(H1DJIM3).tabTo("cmdExit").enter().keys()},
        {"H1DJIM4", kBarOk + FormKeys(H1DJIM4).press("cmdExit").keys()},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.form);
        DialogMachine machine(row.keys + "x");
        machine.run();
        EXPECT_EQ(machine.host.keysTaken(), machine.scriptLength - 1) << "not ended by Exit";
        // Exit leaves its form on the screen with the focus on the button.
        EXPECT_EQ(machine.formOnScreen(), row.form);
        EXPECT_EQ(machine.focus(), "cmdExit");
        // Leaving without having made a chart sends nothing to the printer.
        EXPECT_TRUE(machine.printer.bytes().empty());
    }
}

}  // namespace
}  // namespace dji
