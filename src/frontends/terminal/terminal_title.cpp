/*
 * Decides from TERM whether a terminal can have its title changed, and builds the byte strings
 * that set and restore it; writing them is left to the caller.
 */
#include "frontends/terminal/terminal_title.h"

#include <algorithm>
#include <array>

namespace dji {

namespace {

// TERM names up to their first '-' or '.', of the terminals that follow xterm in their titles.
constexpr std::array<std::string_view, 16> kTitledTerminals = {
    "xterm",   "screen",  "tmux",  "rxvt", "alacritty", "foot",   "kitty",  "st",
    "wezterm", "konsole", "gnome", "vte",  "putty",     "mlterm", "iterm2", "ghostty",
};

constexpr std::string_view kPushTitle = "\x1b[22;2t";
constexpr std::string_view kPopTitle = "\x1b[23;2t";

}  // namespace

bool takesTitle(std::string_view term) {
    // Without a separator the whole name is compared; "xterm-256color" is looked up as "xterm".
    return std::ranges::find(kTitledTerminals, term.substr(0, term.find_first_of("-."))) !=
           kTitledTerminals.end();
}

std::string titleFor(std::string_view words) {
    std::string title = "djichart";
    if (!words.empty()) {
        title += " - ";
        std::ranges::copy_if(words, std::back_inserter(title), [](char c) {
            // The cast keeps bytes from 0x80 up, such as UTF-8 text, which a signed char would
            // make negative and drop.
            const auto byte = static_cast<unsigned char>(c);
            return byte >= ' ' && byte != 0x7F;
        });
    }
    return title;
}

std::string setTitleSequence(std::string_view title, bool first) {
    // Saving must come before setting, and only once, since restoring pops one entry.
    std::string out(first ? kPushTitle : "");
    out += "\x1b]2;";
    out += title;
    out += '\a';
    return out;
}

std::string restoreTitleSequence() { return "\x1b]2;\a" + std::string(kPopTitle); }

}  // namespace dji
