#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "forms/form.h"

namespace dji {

// The three correction forms share one layout; each carries the blocks it asks for:
// H1DJIM2 the reversal percent and both dates, H1DJIM3 the reversal, H1DJIM4 the dates.
inline constexpr size_t kReversalAndDatesForm = 0;  // H1DJIM2
inline constexpr size_t kReversalForm = 1;          // H1DJIM3
inline constexpr size_t kDatesForm = 2;             // H1DJIM4

// The blocks of guidance a correction form gives, each a column of labels read top down.
enum class Guidance : uint8_t { none, reversal, beginDate, endDate };

// A control of the shared layout with its name on each correction form, empty on a form
// that lacks it, and the block of guidance it belongs to. The name in `layout` is left
// empty: it comes from `names`.
struct CorrectionControl {
    std::array<std::string_view, 3> names;
    ControlLayout layout;
    Guidance guidance = Guidance::none;
};

namespace correction_layout {

constexpr std::array<std::string_view, 3> everywhere(std::string_view name) {
    return {name, name, name};
}
constexpr std::array<std::string_view, 3> withReversal(std::string_view name) {
    return {name, name, {}};
}
constexpr std::array<std::string_view, 3> withDates(std::string_view name) {
    return {name, {}, name};
}
constexpr std::array<std::string_view, 3> onDatesFormOnly(std::string_view name) {
    return {std::string_view{}, std::string_view{}, name};
}

using enum ControlKind;
using enum Visibility;
using enum Guidance;

// Drop shadows lie one row below and two columns right of what they shadow, two columns
// wide. The warning band (rows 6 to 8) is hidden until an entry is wrong.
// clang-format off
inline constexpr CorrectionControl kTable[] = {
    {everywhere("Label55"),
     {{}, Label, {}, 2, 2, 1, 24, " USE TAB TO MOVE AROUND", kDarkGrey, kWhite}},
    {everywhere("Label61"),
     {{}, Label, {}, 4, 9, 1, 28, " ENTER THE OK BUTTON TO RUN", kDarkGrey, kWhite}},
    {everywhere("cmdOK"), {{}, Button, {}, 2, 40, 3, 22, "  OK  ", kYellow, kBlack, Visible, 3}},
    {everywhere("cmdExit"), {{}, Button, {}, 2, 66, 3, 12, " Exit ", kYellow, kBlack, Visible, 4}},
    {everywhere("Label62"), {{}, Label, {}, 3, 62, 3, 2, "", kBlack, kBlack}},
    {everywhere("Label63"), {{}, Label, {}, 5, 42, 1, 20, "", kBlack, kBlack}},
    {everywhere("Label64"), {{}, Label, {}, 3, 78, 3, 2, "", kBlack, kBlack}},
    {everywhere("Label65"), {{}, Label, {}, 5, 68, 1, 10, "", kBlack, kBlack}},
    {everywhere("Label23"), {{}, Label, {}, 6, 0, 1, 80, "", kYellow, kBlack, Hidden}},
    {everywhere("Label22"), {{}, Label, {}, 7, 0, 1, 80,
                             "   PLEASE RE-ENTER THE DATA FOLLOWING THE GUIDELINES BELOW",
                             kYellow, kBlack, Hidden}},
    {everywhere("Label24"), {{}, Label, {}, 8, 0, 1, 80, "", kYellow, kBlack, Hidden}},

    // The reversal block.
    {withReversal("Label1"), {{}, Label, {}, 9, 3, 1, 21, " REVERSE % MUST BE", kRed, kWhite},
     reversal},
    {withReversal("Label2"), {{}, Label, {}, 10, 3, 1, 21, " GREATER THAN ZERO", kRed, kWhite},
     reversal},
    {withReversal("Label15"), {{}, Label, {}, 11, 3, 1, 21, "", kRed, kBlack}},
    {withReversal("Label3"), {{}, Label, {}, 12, 3, 1, 21, "   3 =   3 PERCENT", kRed, kWhite},
     reversal},
    {withReversal("Label4"), {{}, Label, {}, 13, 3, 1, 21, " .03 = .03 PERCENT", kRed, kWhite},
     reversal},
    {withReversal("Label16"), {{}, Label, {}, 10, 24, 5, 2, "", kBlack, kBlack}},
    {withReversal("Label17"), {{}, Label, {}, 14, 5, 1, 19, "", kBlack, kBlack}},
    {withReversal("Frame7"), {{}, Frame, {}, 15, 6, 9, 15, "", kDarkGrey, kBlack}},
    {withReversal("Label43"), {{}, Label, "Frame7", 0, 0, 1, 12, "  REVERSE %", kRed, kWhite}},
    {withReversal("Label44"), {{}, Label, "Frame7", 1, 0, 1, 12, "  FOR", kRed, kWhite}},
    {withReversal("Label45"), {{}, Label, "Frame7", 2, 0, 1, 12, "  PF CHART", kRed, kWhite}},
    {withReversal("Label46"), {{}, Label, "Frame7", 1, 12, 3, 2, "", kBlack, kBlack}},
    {withReversal("Label47"), {{}, Label, "Frame7", 3, 2, 1, 10, "", kBlack, kBlack}},
    {{"txtREVERSE2", "txtREVERSE3", {}},
     {{}, TextBox, "Frame7", 5, 1, 1, 11, "", kYellow, kBlack, Visible, 0}},

    // The begin-date and end-date blocks; the bound labels get firstDate and lastDate.
    {withDates("Label5"), {{}, Label, {}, 9, 30, 1, 21, " BEGIN DATE MUST BE", kRed, kWhite},
     beginDate},
    {withDates("Label6"), {{}, Label, {}, 10, 30, 1, 10, " BETWEEN  ", kRed, kWhite}, beginDate},
    {{"Label25", {}, "Label1"}, {{}, Label, {}, 10, 40, 1, 11, "", kRed, kWhite}, beginDate},
    {withDates("Label8"), {{}, Label, {}, 11, 30, 1, 10, "     AND", kRed, kWhite}, beginDate},
    {{"LABEL20", {}, "LABEL10"}, {{}, Label, {}, 11, 40, 1, 11, "", kRed, kWhite}, beginDate},
    {withDates("Label14"), {{}, Label, {}, 12, 30, 1, 21, " FORMAT = YYYYMMDD", kRed, kWhite},
     beginDate},
    {withDates("Label7"), {{}, Label, {}, 13, 30, 1, 21, " DON'T USE SLASHES", kRed, kWhite},
     beginDate},
    {withDates("Label18"), {{}, Label, {}, 10, 51, 5, 2, "", kBlack, kBlack}},
    {withDates("Label19"), {{}, Label, {}, 14, 32, 1, 19, "", kBlack, kBlack}},
    {withDates("Label9"), {{}, Label, {}, 9, 56, 1, 21, " END DATE MUST BE", kRed, kWhite},
     endDate},
    {{"Label10", {}, "Label15"}, {{}, Label, {}, 10, 56, 1, 10, " BETWEEN  ", kRed, kWhite},
     endDate},
    {{"Label25B", {}, "Label1B"}, {{}, Label, {}, 10, 66, 1, 11, "", kRed, kWhite}, endDate},
    {withDates("Label11"), {{}, Label, {}, 11, 56, 1, 10, "     AND", kRed, kWhite}, endDate},
    {{"LABEL20B", {}, "LABEL10B"}, {{}, Label, {}, 11, 66, 1, 11, "", kRed, kWhite}, endDate},
    {withDates("Label13"), {{}, Label, {}, 12, 56, 1, 21, " FORMAT = YYYYMMDD", kRed, kWhite},
     endDate},
    {withDates("Label12"), {{}, Label, {}, 13, 56, 1, 21, " DON'T USE SLASHES", kRed, kWhite},
     endDate},
    {withDates("Label21"), {{}, Label, {}, 10, 77, 5, 2, "", kBlack, kBlack}},
    {withDates("Label27"), {{}, Label, {}, 14, 58, 1, 19, "", kBlack, kBlack}},
    {withDates("Frame4"), {{}, Frame, {}, 15, 33, 9, 15, "", kDarkGrey, kBlack}},
    {withDates("Label29"), {{}, Label, "Frame4", 0, 0, 1, 12, " CHART", kRed, kWhite}},
    {withDates("Label32"), {{}, Label, "Frame4", 1, 0, 1, 12, " BEGIN DATE", kRed, kWhite}},
    {withDates("Label60"), {{}, Label, "Frame4", 2, 0, 1, 12, " YYYYMMDD", kRed, kWhite}},
    {withDates("Label34"), {{}, Label, "Frame4", 1, 12, 3, 2, "", kBlack, kBlack}},
    {withDates("Label33"), {{}, Label, "Frame4", 3, 2, 1, 10, "", kBlack, kBlack}},
    {{"txtBEGINDATE2", {}, "txtBEGINDATE4"},
     {{}, TextBox, "Frame4", 5, 1, 1, 11, "", kYellow, kBlack, Visible, 1}},
    {withDates("Frame10"), {{}, Frame, {}, 15, 59, 9, 15, "", kDarkGrey, kBlack}},
    {withDates("Label37"), {{}, Label, "Frame10", 0, 0, 1, 12, "  THRU", kRed, kWhite}},
    {withDates("Label38"), {{}, Label, "Frame10", 1, 0, 1, 12, "  END DATE", kRed, kWhite}},
    {withDates("Label35"), {{}, Label, "Frame10", 2, 0, 1, 12, "  YYYYMMDD", kRed, kWhite}},
    {withDates("Label40"), {{}, Label, "Frame10", 1, 12, 3, 2, "", kBlack, kBlack}},
    {withDates("Label39"), {{}, Label, "Frame10", 3, 2, 1, 10, "", kBlack, kBlack}},
    {{"txtENDDATE2", {}, "txtENDDATE4"},
     {{}, TextBox, "Frame10", 5, 1, 1, 11, "", kYellow, kBlack, Visible, 2}},
    // Only the dates form has this one: the shadow under its begin-date frame.
    {onDatesFormOnly("Label20"), {{}, Label, {}, 24, 35, 1, 13, "", kBlack, kBlack}},
};
// clang-format on

constexpr size_t controlCount(size_t form) {
    size_t count = 0;
    for (const CorrectionControl& control : kTable) count += control.names[form].empty() ? 0 : 1;
    return count;
}

}  // namespace correction_layout

// The layout table of one correction form, in the order of the shared layout.
template <size_t form>
constexpr std::array<ControlLayout, correction_layout::controlCount(form)> correctionLayout() {
    std::array<ControlLayout, correction_layout::controlCount(form)> table{};
    size_t next = 0;
    for (const CorrectionControl& control : correction_layout::kTable) {
        if (control.names[form].empty()) continue;
        table[next] = control.layout;
        table[next].name = control.names[form];
        ++next;
    }
    return table;
}

// The controls of a correction form that its code uses, by their names on that form.
struct CorrectionNames {
    std::string_view reversal;   // empty on a form that does not ask for it
    std::string_view beginDate;  // both dates or neither
    std::string_view endDate;
    std::array<std::string_view, 2> firstDateLabels;  // the bound labels
    std::array<std::string_view, 2> lastDateLabels;
};

// By form, as kReversalAndDatesForm, kReversalForm and kDatesForm count them.
inline constexpr CorrectionNames kCorrectionNames[] = {
    {"txtREVERSE2",
     "txtBEGINDATE2",
     "txtENDDATE2",
     {"Label25", "Label25B"},
     {"LABEL20", "LABEL20B"}},
    {"txtREVERSE3", {}, {}, {}, {}},
    {{}, "txtBEGINDATE4", "txtENDDATE4", {"Label1", "Label1B"}, {"LABEL10", "LABEL10B"}},
};

// A correction form with the handles of the controls its code uses. It asks again for the
// reversal percent, the dates, or both, shows its warning band while an entry is still
// wrong, and closes by unloading: its next display starts again with empty boxes and the
// warning band hidden.
struct CorrectionForm {
    struct DateBoxes {
        TextBoxHandle begin;
        TextBoxHandle end;
    };

    // The form `which` (kReversalAndDatesForm, kReversalForm or kDatesForm) of `design`;
    // `status` says it is on show.
    CorrectionForm(FormScreen& screen, const FormDesign& design, size_t which,
                   std::string_view status);

    // A block of guidance: the entry it asks for, its labels top down.
    struct GuidanceBlock {
        Guidance entry;
        std::vector<LabelHandle> labels;
    };

    // The guidance the form gives while it is loaded: a line for each of its blocks whose
    // entry `wrong` says is wrong, the captions of the block's labels top down, spaces run
    // together.
    std::vector<std::string> guidanceLines(const std::function<bool(Guidance)>& wrong) const;

    Form form;
    std::string_view status;
    ButtonHandle ok;
    ButtonHandle exit;
    std::optional<TextBoxHandle> reversal;
    std::optional<DateBoxes> dates;
    std::array<LabelHandle, 3> warningBand;
    std::vector<LabelHandle> firstDateLabels;
    std::vector<LabelHandle> lastDateLabels;
    std::vector<GuidanceBlock> guidance;  // in the order of Guidance
};

}  // namespace dji
