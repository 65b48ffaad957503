/*
 * Carries the program's calls into the page's JavaScript and the answers back. The functions of
 * dji::page reduce C++ values to numbers and addresses, and the EM_JS bodies read or write the
 * module's memory at those addresses. An answer larger than one number comes back in a buffer the
 * caller owns. No state is kept here between calls.
 */
#include "frontends/web/web_page.h"

#include <emscripten.h>

#include <array>

// Each of these calls the method of the same name of the page object (Module.page).
// clang-format off
EM_JS(int, djiTakeEvent, (char* key, int capacity, int* values), {
    const event = Module.page.takeEvent();
    if (!event) return 0;
    if (event.key !== undefined) stringToUTF8(event.key, key, capacity);
    HEAP32[values >> 2] = event.x | 0;
    HEAP32[(values >> 2) + 1] = event.y | 0;
    HEAP32[(values >> 2) + 2] = (event.shift ? 1 : 0) | (event.ctrl ? 2 : 0) | (event.alt ? 4 : 0);
    return event.kind;
});
EM_JS(void, djiWaiting, (int waiting), { Module.page.waiting(waiting !== 0); });
// The await suspends the C++ caller, its stack kept, until the page's promise settles; the browser
// runs meanwhile.
EM_ASYNC_JS(void, djiWaitForEvent, (int timeout_ms), {
    await Module.page.waitForEvent(timeout_ms);
});
EM_ASYNC_JS(void, djiYield, (), {
    await Module.page.yieldToBrowser();
});
EM_JS(int, djiCanvasWidth, (), { return Module.page.canvasSize().width; });
EM_JS(int, djiCanvasHeight, (), { return Module.page.canvasSize().height; });
// The page gets a view of the pixels, not a copy, so it holds good only while the caller keeps the
// buffer unchanged. Shifting the address by 2 turns bytes into an index of 32-bit integers.
EM_JS(void, djiShow, (const uint8_t* rgba, int width, int height, const int* placement), {
    const p = HEAP32.subarray(placement >> 2, (placement >> 2) + 6);
    Module.page.show(HEAPU8.subarray(rgba, rgba + width * height * 4), width, height,
                     {x: p[0], y: p[1], boxWidth: p[2], boxHeight: p[3],
                      prescaleWidth: p[4], prescaleHeight: p[5]});
});
EM_JS(void, djiSetTitle, (const char* title), {
    Module.page.setTitle(UTF8ToString(title));
});
EM_ASYNC_JS(void, djiTone, (int hertz, double length_ms), {
    await Module.page.tone(hertz, length_ms);
});
// slice copies the pixels and the palette, so the page may keep them after the caller's buffers
// are gone. A palette of 16 entries is 48 bytes.
EM_JS(void, djiOfferPng, (const uint8_t* indices, int width, int height, const uint8_t* palette,
                          int entries, char* name, int capacity), {
    stringToUTF8(Module.page.offerPng(HEAPU8.slice(indices, indices + width * height), width,
                                      height, HEAPU8.slice(palette, palette + 3 * entries)),
                 name, capacity);
});
// The size goes along because printer data may hold zero bytes, which would end a C string early.
EM_JS(void, djiPrinted, (const char* bytes, int size), {
    Module.page.printed(HEAPU8.slice(bytes, bytes + size));
});
EM_JS(void, djiChartPrinted, (), { Module.page.chartPrinted(); });
EM_JS(void, djiEnded, (const char* failure), { Module.page.ended(UTF8ToString(failure)); });
// clang-format on

namespace dji::page {

Event takeEvent() {
    // Zeroed, since the page writes nothing here when no event is queued, and no key text for an
    // event without one. A key name is cut to 63 bytes and its terminator.
    std::array<char, 64> key{};
    std::array<int, 3> values{};
    Event event;
    // The page's number is cast unchecked, so its kinds must keep the order of Event::Kind: 0
    // none, 1 key, 2 click.
    event.kind = static_cast<Event::Kind>(
        djiTakeEvent(key.data(), static_cast<int>(key.size()), values.data()));
    event.key = key.data();
    event.x = values[0];
    event.y = values[1];
    // The modifiers share one integer: Shift with Alt arrives as 1 + 4 = 5.
    event.shift = (values[2] & 1) != 0;
    event.ctrl = (values[2] & 2) != 0;
    event.alt = (values[2] & 4) != 0;
    return event;
}

void waiting(bool waiting) { djiWaiting(waiting ? 1 : 0); }
void waitForEvent(int timeout_ms) { djiWaitForEvent(timeout_ms); }
void yieldToBrowser() { djiYield(); }
double now_ms() { return emscripten_get_now(); }

CanvasSize canvasSize() { return {djiCanvasWidth(), djiCanvasHeight()}; }

void show(const uint8_t* rgba, int width, int height, const Placement& placement) {
    // This order is the one djiShow unpacks by index, so both change together.
    const std::array<int, 6> values{placement.x,
                                    placement.y,
                                    placement.boxWidth,
                                    placement.boxHeight,
                                    placement.prescaleWidth,
                                    placement.prescaleHeight};
    djiShow(rgba, width, height, values.data());
}

void setTitle(const std::string& title) { djiSetTitle(title.c_str()); }
void tone(int hertz, double length_ms) { djiTone(hertz, length_ms); }

std::string offerPng(const uint8_t* indices, int width, int height, const uint8_t* palette,
                     int entries) {
    // Holds a name of up to 127 bytes; stringToUTF8 cuts a longer one and still ends it with a
    // zero.
    std::array<char, 128> name{};
    djiOfferPng(indices, width, height, palette, entries, name.data(),
                static_cast<int>(name.size()));
    return name.data();
}

void printed(std::string_view bytes) { djiPrinted(bytes.data(), static_cast<int>(bytes.size())); }
void chartPrinted() { djiChartPrinted(); }
void ended(const std::string& failure) { djiEnded(failure.c_str()); }

}  // namespace dji::page
