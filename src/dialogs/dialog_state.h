#pragma once

namespace dji {

// The forms and the values the dialogs share (filled in by the dialogs).
struct DialogState {
};

}  // namespace dji
