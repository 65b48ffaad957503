/*
 * Checks a form's layout table once and records for each control the index of its frame, from
 * which screen positions are then summed on demand. The design is kept by pointer, so it must
 * outlive the layout.
 */
#include "forms/layout.h"

#include <algorithm>
#include <stdexcept>
#include <string>

namespace dji {

bool sameName(std::string_view a, std::string_view b) {
    const auto lower = [](char c) {
        // Only A to Z are folded; other characters must match exactly.
        return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    };
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                              [&](char x, char y) { return lower(x) == lower(y); });
}

FormLayout::FormLayout(const FormDesign& design) : design_(&design) {
    containers_.reserve(design.controls.size());
    for (const ControlLayout& control : design.controls) {
        int container = -1;
        if (!control.container.empty()) {
            const std::optional<size_t> frame = find(control.container);
            // containers_ holds one entry per control already handled, so its size is the index of
            // the current one. Refusing that index and later ones rules out cycles, on which the
            // climbs through containers rely.
            if (!frame || *frame >= containers_.size() ||
                (*this)[*frame].kind != ControlKind::Frame) {
                throw std::logic_error(
                    std::string(control.name) + " of " + std::string(design.name) +
                    " lies in no frame before it named " + std::string(control.container));
            }
            container = static_cast<int>(*frame);
        }
        containers_.push_back(container);
    }
}

std::optional<size_t> FormLayout::find(std::string_view name) const {
    for (size_t i = 0; i < size(); ++i) {
        // With duplicate names the first in the table wins.
        if (sameName((*this)[i].name, name)) return i;
    }
    return std::nullopt;
}

int FormLayout::screenRow(size_t index) const {
    const int frame = container(index);
    // A control at row 1 of a frame at row 5, itself in a frame at row 2, lands on row 8.
    return (frame < 0 ? 0 : screenRow(static_cast<size_t>(frame))) + (*this)[index].row;
}

int FormLayout::screenColumn(size_t index) const {
    const int frame = container(index);
    return (frame < 0 ? 0 : screenColumn(static_cast<size_t>(frame))) + (*this)[index].column;
}

}  // namespace dji
