#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace dji {

// The design of a form: a layout table of its controls. Every form covers the whole 80 x 25
// text screen.

enum class ControlKind : uint8_t { Frame, Label, Option, TextBox, Button };
enum class Visibility : uint8_t { Visible, Hidden };
enum class Selection : uint8_t { None, Selected };

// The standard text-mode colours the forms use.
inline constexpr int kBlack = 0;
inline constexpr int kRed = 4;
inline constexpr int kLightGrey = 7;
inline constexpr int kDarkGrey = 8;
inline constexpr int kYellow = 14;
inline constexpr int kWhite = 15;

// Labels and frames take no focus.
inline constexpr int kNoTab = -1;

// One row of a layout table. Row and column count from 0 and are relative to the container:
// the form, or the frame named in `container`. A frame must come before the controls in it.
struct ControlLayout {
    std::string_view name;
    ControlKind kind = ControlKind::Label;
    std::string_view container;  // empty for the form
    int row = 0;
    int column = 0;
    int height = 1;
    int width = 1;
    std::string_view caption;  // the Text of a text box
    int background = kBlack;
    int foreground = kBlack;
    Visibility visibility = Visibility::Visible;
    int tabOrder = kNoTab;
    Selection selection = Selection::None;  // option buttons only
};

struct FormDesign {
    std::string_view name;
    std::string_view caption;  // shown on the top line; may be empty
    int background = kBlack;
    int foreground = kBlack;
    std::span<const ControlLayout> controls;
};

// Names compare without regard to case, as the forms' code spells them.
bool sameName(std::string_view a, std::string_view b);

// A design with the frame of every control found. Making it checks the table: a control
// that names no frame before it is a program error (std::logic_error naming both).
class FormLayout {
public:
    explicit FormLayout(const FormDesign& design);

    const FormDesign& design() const { return *design_; }
    size_t size() const { return design_->controls.size(); }
    const ControlLayout& operator[](size_t index) const { return design_->controls[index]; }
    // The index of the frame a control lies in, -1 for the form itself.
    int container(size_t index) const { return containers_[index]; }
    // The control of that name, without regard to case.
    [[nodiscard]] std::optional<size_t> find(std::string_view name) const;
    // Row and column of a control's top-left cell on the screen.
    int screenRow(size_t index) const;
    int screenColumn(size_t index) const;

private:
    const FormDesign* design_;
    std::vector<int> containers_;
};

}  // namespace dji
