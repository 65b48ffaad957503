#pragma once
// An Xvfb display for the window's end-to-end test, and what the test does on it through
// Xlib. Xlib stays in x_display.cpp: its macros (None, Bool, Status) clash with C++ code.
#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "e2e/interactive_run.h"
#include "host/picture.h"
#include "host/screen_view.h"
#include "pc/keyboard.h"

namespace dji::test {

// An Xvfb server of `width` x `height` pixels on a display number it picks itself, with a
// connection to it and the openbox window manager on it, which decorates, places and sizes
// windows (a minimum size, full screen) as a desktop would.
class VirtualDisplay {
public:
    using WindowId = unsigned long;

    explicit VirtualDisplay(int width = 1920, int height = 1080);
    ~VirtualDisplay();
    VirtualDisplay(const VirtualDisplay&) = delete;
    VirtualDisplay& operator=(const VirtualDisplay&) = delete;

    // False when Xvfb or the window manager did not start, or the display cannot be reached.
    bool connected() const { return display_ != nullptr; }
    // ":N", for DISPLAY.
    const std::string& name() const { return name_; }

    // The viewable window of a program whose title starts with `title`, or 0. SDL may make a
    // window anew while it starts, so a window found early can vanish.
    WindowId findWindow(const std::string& title) const;
    // The window's title; empty when it has gone.
    std::string title(WindowId window) const;
    // What the window shows, one RGB value per pixel as the palette entry of that pixel
    // (indices unused); nullopt while it is not viewable or when it has gone.
    std::optional<IndexedImage> capture(WindowId window) const;
    // The same of the part of the window `width` x `height` pixels large at (x, y).
    std::optional<IndexedImage> capture(WindowId window, int x, int y, int width, int height) const;
    // Where the window is on the screen, and the frame the window manager put around it;
    // nullopt when it has gone.
    struct Placement {
        Viewport window;
        Viewport frame;
    };
    std::optional<Placement> placement(WindowId window) const;
    // The screen's size.
    Size screen() const { return screen_; }
    // Asks the window to close, as a window manager's close button does (WM_DELETE_WINDOW).
    void close(WindowId window) const;
    void resize(WindowId window, int width, int height) const;
    // Types at the window as the keyboard would: gives it the input focus, then runs the
    // xdotool commands `commands` (for instance {"key", "Tab", "Return", "type", "1995"}),
    // which go through the XTEST extension, so the events are not marked as sent by another
    // client. A `type` takes every word after it as its text. True when xdotool ended well.
    bool type(WindowId window, const std::vector<std::string>& commands) const;
    // Types a key script at the window the same way (xdotoolRuns). False too for a key the
    // script holds that has no xdotool name here.
    bool typeKeys(WindowId window, const std::string& script) const;

private:
    std::unique_ptr<Child> server_;
    std::unique_ptr<Child> windowManager_;
    std::string name_;
    Size screen_;
    void* display_ = nullptr;  // Display*
};

// A key script as xdotool commands, one list for each run of xdotool: its named keys pressed
// (those the forms take: Tab, BackTab, Enter, the arrows, Space), each run of other
// characters typed as text. A text takes every word after "type", so it ends its run.
// Nullopt for a key without an xdotool name here.
inline std::optional<std::vector<std::vector<std::string>>> xdotoolRuns(const std::string& script) {
    static constexpr KeyWord kNames[] = {
        {Key::character(kTab), "Tab"},           {Key::extended(ExtKey::BackTab), "shift+Tab"},
        {Key::character(kEnter), "Return"},      {Key::extended(ExtKey::Up), "Up"},
        {Key::extended(ExtKey::Down), "Down"},   {Key::extended(ExtKey::Left), "Left"},
        {Key::extended(ExtKey::Right), "Right"}, {Key::character(' '), "space"},
    };
    const std::optional<std::vector<TypedWord>> words = typedWords(script, kNames);
    if (!words) return std::nullopt;
    std::vector<std::vector<std::string>> runs;
    bool typed = false;  // the last run ends in a text
    for (const TypedWord& word : *words) {
        if (runs.empty() || typed) runs.emplace_back();
        if (word.text) {
            runs.back().insert(runs.back().end(), {"type", word.word});
        } else {
            if (runs.back().empty()) runs.back().emplace_back("key");
            runs.back().push_back(word.word);
        }
        typed = word.text;
    }
    return runs;
}

inline bool VirtualDisplay::typeKeys(WindowId window, const std::string& script) const {
    const auto runs = xdotoolRuns(script);
    return runs && std::ranges::all_of(*runs, [&](const std::vector<std::string>& commands) {
               return type(window, commands);
           });
}

// The colour of pixel (x, y) of a capture.
inline Rgb rgbAt(const IndexedImage& shot, int x, int y) {
    return shot.palette[static_cast<size_t>(y) * shot.width + x];
}

}  // namespace dji::test
