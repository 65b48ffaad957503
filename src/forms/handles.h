#pragma once
#include <cstddef>
#include <string_view>

#include "forms/layout.h"

namespace dji {

class Form;
class FormKeys;

// A control of one form, resolved against its layout table when the form's owner is built,
// so that no control is looked up by name while the program runs.
class ControlHandle {
public:
    // The control of that name, without regard to case. A name the form lacks is a program
    // error (std::logic_error naming the form and the control).
    static ControlHandle named(const FormLayout& layout, std::string_view name);

    bool operator==(const ControlHandle&) const = default;

protected:
    ControlHandle(const FormDesign* form, size_t index) : form_(form), index_(index) {}
    // The place of the control of that name in `layout`, as named() finds it.
    static size_t indexNamed(const FormLayout& layout, std::string_view name);

private:
    friend class Form;
    friend class FormKeys;
    // The control's place in `layout`; a control of another form is a program error.
    size_t in(const FormLayout& layout) const;

    const FormDesign* form_;
    size_t index_;
};

// A control of a known kind; it stands for a control of any kind where one will do.
template <ControlKind kind>
class KindHandle : public ControlHandle {
public:
    // As ControlHandle::named; a control of another kind is a program error too.
    static KindHandle named(const FormLayout& layout, std::string_view name);

private:
    using ControlHandle::ControlHandle;
};

using ButtonHandle = KindHandle<ControlKind::Button>;
using OptionHandle = KindHandle<ControlKind::Option>;
using TextBoxHandle = KindHandle<ControlKind::TextBox>;
using LabelHandle = KindHandle<ControlKind::Label>;

extern template class KindHandle<ControlKind::Button>;
extern template class KindHandle<ControlKind::Option>;
extern template class KindHandle<ControlKind::TextBox>;
extern template class KindHandle<ControlKind::Label>;

}  // namespace dji
