#pragma once
#include <cstddef>

#include "forms/layout.h"

namespace dji {

class Form;

// A control of one form, resolved against its layout table when the form's owner is built,
// so that no control is looked up by name while the program runs. Only a Form makes them.
class ControlHandle {
public:
    bool operator==(const ControlHandle&) const = default;

protected:
    ControlHandle(const FormDesign* form, size_t index) : form_(form), index_(index) {}

private:
    friend class Form;
    const FormDesign* form_;
    size_t index_;
};

// A control of a known kind; it stands for a control of any kind where one will do.
template <ControlKind kind>
class KindHandle : public ControlHandle {
private:
    friend class Form;
    using ControlHandle::ControlHandle;
};

using ButtonHandle = KindHandle<ControlKind::Button>;
using OptionHandle = KindHandle<ControlKind::Option>;
using TextBoxHandle = KindHandle<ControlKind::TextBox>;
using LabelHandle = KindHandle<ControlKind::Label>;

}  // namespace dji
