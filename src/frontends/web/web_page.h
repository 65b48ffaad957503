#pragma once
// The program's side of the boundary with the page's JavaScript (page/djichart-page.js, the
// object `page` handed to the module): every call the program makes into the page goes
// through these, and the page calls nothing of the program's.
#include <cstdint>
#include <string>
#include <string_view>

namespace dji::page {

// What the user did on the page, queued there until the program takes it.
struct Event {
    enum class Kind : uint8_t {
        none,        // nothing is queued
        key,         // a key pressed: `key` is its KeyboardEvent.key, with the modifiers
        click,       // a left click at (x, y), in the canvas's pixels
        keyHelp,     // F1: show the keys
        screenshot,  // F12: save the screen as a PNG
        expose,      // the canvas was resized or made full screen: draw it again
    };
    Kind kind = Kind::none;
    std::string key;
    bool shift = false;
    bool ctrl = false;
    bool alt = false;
    int x = 0;
    int y = 0;
};
// The oldest event queued, or one of Kind::none.
Event takeEvent();

// The program has begun to wait for a key or a click (true), or has taken one (false).
void waiting(bool waiting);
// Hands the page back to the browser until an event is queued or `timeout_ms` has passed.
void waitForEvent(int timeout_ms);
// Hands the page back to the browser for one turn of its event loop: it draws, takes input.
void yieldToBrowser();
// Milliseconds since some start, finer than a millisecond where the browser allows it.
double now_ms();

// The canvas's size in its own (device) pixels.
struct CanvasSize {
    int width = 0;
    int height = 0;
};
CanvasSize canvasSize();
// Shows `rgba` (width x height pixels, 4 bytes each) in the canvas: enlarged to
// prescaleWidth x prescaleHeight pixel by pixel, then smoothed into the box at (x, y) of
// boxWidth x boxHeight, black around it.
struct Placement {
    int x = 0;
    int y = 0;
    int boxWidth = 0;
    int boxHeight = 0;
    int prescaleWidth = 0;
    int prescaleHeight = 0;
};
void show(const uint8_t* rgba, int width, int height, const Placement& placement);

// The page's title and its status line.
void setTitle(const std::string& title);
// Sounds a square wave of `hertz` for `length_ms` (silent until the user has pressed a key or
// clicked: browsers start sound only then) and returns when it has sounded.
void tone(int hertz, double length_ms);
// Offers an indexed-colour picture as a PNG download: one palette index a pixel, `palette`
// three bytes an entry. Gives the file's name.
std::string offerPng(const uint8_t* indices, int width, int height, const uint8_t* palette,
                     int entries);

// Printer bytes as LPT1 sends them, and the end of a chart's: the page collects them.
void printed(std::string_view bytes);
void chartPrinted();

// The program has ended: why, empty after Exit.
void ended(const std::string& failure);

}  // namespace dji::page
