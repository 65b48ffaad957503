/*
 * Resolves control names to places in a form's layout table once, and checks each later use of the
 * result. indexNamed() does the lookup for both named() functions, and the one for a known kind
 * then also compares the kind in the table. A handle keeps the address of the design it was
 * resolved against, and in() gives out the index only for a layout of that same design.
 */
#include "forms/handles.h"

#include <optional>
#include <stdexcept>
#include <string>

namespace dji {

namespace {

// The kind of a control with its article, as a message says it.
constexpr std::string_view aKind(ControlKind kind) {
    switch (kind) {
    case ControlKind::Frame:
        return "a frame";
    case ControlKind::Label:
        return "a label";
    case ControlKind::Option:
        return "an option button";
    case ControlKind::TextBox:
        return "a text box";
    case ControlKind::Button:
        return "a command button";
    }
    return "a control";
}

}  // namespace

size_t ControlHandle::indexNamed(const FormLayout& layout, std::string_view name) {
    const std::optional<size_t> index = layout.find(name);
    if (!index) {
        throw std::logic_error("form " + std::string(layout.design().name) + " has no control " +
                               std::string(name));
    }
    return *index;
}

ControlHandle ControlHandle::named(const FormLayout& layout, std::string_view name) {
    return ControlHandle(&layout.design(), indexNamed(layout, name));
}

size_t ControlHandle::in(const FormLayout& layout) const {
    // Compares addresses, not form names: two layouts made from one FormDesign object accept each
    // other's handles, but a copy of the design with equal contents does not.
    if (form_ != &layout.design()) {
        throw std::logic_error("a control of form " + std::string(form_->name) + " used on form " +
                               std::string(layout.design().name));
    }
    return index_;
}

template <ControlKind kind>
KindHandle<kind> KindHandle<kind>::named(const FormLayout& layout, std::string_view name) {
    const size_t index = indexNamed(layout, name);
    if (layout[index].kind != kind) {
        throw std::logic_error(
            "control " + std::string(name) + " of form " + std::string(layout.design().name) +
            " is " + std::string(aKind(layout[index].kind)) + ", not " + std::string(aKind(kind)));
    }
    return KindHandle(&layout.design(), index);
}

// The body of named() is in this file alone, so the kinds that the header declares extern are
// instantiated here. A further kind needs a line in both places, or its users fail to link.
template class KindHandle<ControlKind::Button>;
template class KindHandle<ControlKind::Option>;
template class KindHandle<ControlKind::TextBox>;
template class KindHandle<ControlKind::Label>;

}  // namespace dji
