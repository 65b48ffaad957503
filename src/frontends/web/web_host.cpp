/*
 * Runs the program's screen, keys, tones and title on a browser page. Events queue up on the page
 * until takeEvents drains them into the machine or handles them here, while show turns the
 * machine's picture into canvas pixels. Waiting, polling, sounding a tone and presenting each hand
 * the thread back to the browser and note the time in lastYield_, which pollKeys uses to decide
 * when the next turn is due. An expose only tells pacing_ that a redraw is needed; the drawing
 * happens at the next show.
 */
#include "frontends/web/web_host.h"

#include <algorithm>
#include <chrono>
#include <optional>

#include "frontends/web/web_keys.h"
#include "frontends/web/web_page.h"
#include "host/picture.h"
#include "host/tone_length.h"
#include "pc/machine.h"

namespace dji {

namespace {

// How long the page's own messages stay in its title, as the window's.
constexpr std::chrono::milliseconds kMessageTime{4000};
// How long a wait sleeps before it looks at the title again (a message that ran out).
constexpr int kWaitStep_ms = 250;

// ARGB8888 values as the bytes R, G, B, A in memory, the order of a canvas's ImageData.
uint32_t rgbaOf(uint32_t argb) {
    // Swaps red and blue and leaves alpha and green: 0xFFAA5500 becomes 0xFF0055AA, which a
    // little-endian memory holds as AA 55 00 FF.
    return (argb & 0xFF00FF00u) | ((argb >> 16) & 0xFFu) | ((argb & 0xFFu) << 16);
}

}  // namespace

Pacing::Time WebHost::now() const {
    return std::chrono::duration_cast<Pacing::Time>(
        std::chrono::duration<double, std::milli>(page::now_ms()));
}

void WebHost::waitForKey(Machine& machine) {
    page::waiting(true);
    for (;;) {
        // Events come first, so that an expose among them is redrawn in this same pass and the
        // screen is up to date before the input check can end the wait.
        takeEvents(machine);
        if (pacing_.needsShow(machine)) show(machine);
        refreshTitle(machine);
        if (machine.inputPending()) {
            page::waiting(false);
            return;
        }
        // One slice of work a pass keeps keys responsive. With no work left the wait sleeps, but
        // for a limited time, so an expired message still leaves the title.
        if (idleWork_()) {
            yieldToBrowser();
        } else {
            page::waitForEvent(kWaitStep_ms);
            lastYield_ = now();
        }
    }
}

void WebHost::pollKeys(Machine& machine) {
    const Pacing::Time time = now();
    if (!pacing_.inputDue(time)) return;
    pacing_.inputTaken(time);
    // The browser gets its turn before the events are taken, so keys that arrive during it are
    // seen by this very call.
    if (time - lastYield_ >= Pacing::kShowInterval) {
        refreshTitle(machine);
        yieldToBrowser();
    }
    takeEvents(machine);
}

void WebHost::tone(Machine& machine, Tone tone) {
    const auto length = std::chrono::duration<double, std::milli>(toneLength(tone));
    page::tone(tone.hertz, length.count());
    // The tone counts as a turn for the browser, so pollKeys does not hand over again straight
    // after it.
    lastYield_ = now();
    takeEvents(machine);
}

void WebHost::present(Machine& machine) {
    if (!pacing_.showDue(machine, now())) return;
    show(machine);
    refreshTitle(machine);
    yieldToBrowser();
}

void WebHost::yieldToBrowser() {
    page::yieldToBrowser();
    lastYield_ = now();
}

void WebHost::takeEvents(Machine& machine) {
    for (page::Event event = page::takeEvent(); event.kind != page::Event::Kind::none;
         event = page::takeEvent()) {
        using Kind = page::Event::Kind;
        // Handled ahead of the key help, so a redraw request does not close it.
        if (event.kind == Kind::expose) {
            pacing_.expose();
            continue;
        }
        if (keyHelp_) {
            // Any key or click closes the keys and does nothing else.
            if (event.kind != Kind::key || !isPageModifierKey(event.key)) {
                keyHelp_ = false;
                pacing_.expose();
            }
            continue;
        }
        switch (event.kind) {
        case Kind::key:
            if (const std::optional<Key> key =
                    pageKey(event.key, {event.shift, event.ctrl, event.alt})) {
                machine.keyboard.push(*key);
            }
            break;
        case Kind::click:
            // Clicks work the forms, which live on the text screen.
            if (machine.vga.mode() == VideoMode::Text80) {
                // box_ dates from the last show, so the click is matched to the picture the user
                // saw; a point that maps to no cell is dropped.
                if (const std::optional<TextCell> cell = textCellAt(box_, event.x, event.y)) {
                    machine.pointer.push(
                        Click{static_cast<uint8_t>(cell->row), static_cast<uint8_t>(cell->col)});
                }
            }
            break;
        case Kind::keyHelp:
            keyHelp_ = true;
            pacing_.expose();
            break;
        case Kind::screenshot:
            saveScreenshot(machine);
            break;
        case Kind::none:
        case Kind::expose:
            break;
        }
    }
}

void WebHost::show(const Machine& machine) {
    IndexedImage image = shownImage(machine);
    if (machine.vga.mode() == VideoMode::Text80) {
        drawTextCursor(image, machine.text);
    }
    rgba_.resize(static_cast<size_t>(image.width) * image.height * 4);
    auto* pixels = reinterpret_cast<uint32_t*>(rgba_.data());
    convertToArgb(image, argbColours(image.palette), pixels, image.width);
    // Drawn over the picture while the pixels are still ARGB; the conversion to canvas order below
    // then covers both.
    if (keyHelp_) drawKeyHelp(pixels, image.width, image.width, image.height);
    std::transform(pixels, pixels + rgba_.size() / 4, pixels, rgbaOf);
    const page::CanvasSize canvas = page::canvasSize();
    // The canvas size is asked for at every show, as it can change between them.
    box_ = letterbox(canvas.width, canvas.height);
    const Size prescale = integerPrescale({image.width, image.height}, box_, kLargestPrescale);
    page::show(rgba_.data(), image.width, image.height,
               {box_.x, box_.y, box_.width, box_.height, prescale.width, prescale.height});
    pacing_.shown(machine, now());
}

void WebHost::saveScreenshot(const Machine& machine) {
    // Taken afresh from the machine, so the text cursor that show draws is not in the file.
    const IndexedImage image = shownImage(machine);
    std::vector<uint8_t> palette;
    for (const Rgb& c : image.palette) palette.insert(palette.end(), {c.red, c.green, c.blue});
    const std::string name = page::offerPng(image.indices.data(), image.width, image.height,
                                            palette.data(), static_cast<int>(image.palette.size()));
    message_ = "screenshot saved as " + name;
    messageEnd_ = now() + kMessageTime;
    // A new message does not change the status generation, so the title has to be marked by hand.
    titleStale_ = true;
}

void WebHost::refreshTitle(const Machine& machine) {
    if (!message_.empty() && now() >= messageEnd_) {
        message_.clear();
        titleStale_ = true;
    }
    // titleStale_ starts true, so the first call sets the title even before any status change.
    if (titleStale_ || machine.statusGeneration() != titleStatus_) {
        page::setTitle(windowTitle(machine.status(), message_));
        titleStatus_ = machine.statusGeneration();
        titleStale_ = false;
    }
}

}  // namespace dji
