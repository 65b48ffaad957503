// The window host in this process, on SDL's dummy video driver: no display is needed, and
// what the host does is read back through SDL. It runs in the module the program loads, with
// that module's own copies of the machine's code, reached through its table as the program
// reaches it.
#include <SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdint>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "frontends/window/window_loader.h"
#include "host/pacing.h"
#include "host/screen_view.h"
#include "host/stop_signals.h"
#include "pc/lpt1.h"
#include "pc/machine.h"

namespace dji {
namespace {

// The host's window on the dummy driver with a machine on it.
class DummyWindow : public testing::Test {
protected:
    static std::unique_ptr<Host> open(const StopSignals& signals) {
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
        return openModuleWindow(loadWindowModule(WINDOW_MODULE), signals, VideoDrivers::any);
    }

    // The one window there is. SDL numbers its windows from 1 as it makes them.
    static SDL_Window* window() {
        for (Uint32 id = 1; id < 100; ++id) {
            if (SDL_Window* found = SDL_GetWindowFromID(id)) return found;
        }
        return nullptr;
    }

    // A key is pressed; with `text`, it types that too, as SDL reports it after the key.
    static void push(SDL_Keycode code, const char* text = "") {
        SDL_Event event{};
        event.type = SDL_KEYDOWN;
        event.key.keysym.sym = code;
        SDL_PushEvent(&event);
        if (*text != '\0') {
            SDL_Event typed{};
            typed.type = SDL_TEXTINPUT;
            SDL_strlcpy(typed.text.text, text, sizeof typed.text.text);
            SDL_PushEvent(&typed);
        }
    }

    // A key is pressed while the program waits for one: what the program gets.
    Key press(SDL_Keycode code) {
        push(code);
        return machine.waitKey();
    }

    StopSignals signals;
    std::unique_ptr<Host> host = open(signals);
    MemorySink printer;
    Machine machine{*host, printer, Clock(), {}};
};

TEST_F(DummyWindow, PutsTheMachinesStatusInItsTitle) {
    ASSERT_NE(window(), nullptr);
    EXPECT_STREQ(SDL_GetWindowTitle(window()), "djichart");
    for (const std::string status :
         {"chart options", "Monthly bar chart - page 2 - any key: next page, Esc: options", ""}) {
        machine.setStatus(status);
        EXPECT_EQ(press(SDLK_TAB), Key::character(kTab));
        EXPECT_EQ(SDL_GetWindowTitle(window()),
                  status.empty() ? "djichart" : "djichart - " + status);
    }
}

TEST_F(DummyWindow, AnyKeyButAModifierClosesTheKeysAndGoesNoFurther) {
    push(SDLK_F1);
    push(SDLK_LSHIFT);  // the keys stay
    push(SDLK_x, "x");  // closes them, and types nothing
    push(SDLK_y, "y");
    EXPECT_EQ(press(SDLK_TAB), Key::character('y'));
    EXPECT_EQ(machine.waitKey(), Key::character(kTab));
    EXPECT_FALSE(machine.inputPending());
    // A click closes them too, and clicks nothing.
    push(SDLK_F1);
    SDL_Event click{};
    click.type = SDL_MOUSEBUTTONDOWN;
    click.button.button = SDL_BUTTON_LEFT;
    SDL_PushEvent(&click);
    EXPECT_EQ(press(SDLK_TAB), Key::character(kTab));
    EXPECT_FALSE(machine.inputPending());
}

// PgUp and PgDn page through the chart's pages shown, which only the window keeps: the program
// gets neither, and a key it gets shows its newest page again, with its status in the title.
TEST_F(DummyWindow, PagingKeysNeverReachTheProgram) {
    ASSERT_TRUE(machine.vga.setMode(VideoMode::Graphics12h));
    EXPECT_EQ(press(SDLK_TAB), Key::character(kTab));  // on the first page
    machine.vga.setPixel(0, 0, 14);
    const std::string status = "Daily bar chart - page 2 - any key: next page, Esc: options";
    machine.setStatus(status);
    push(SDLK_PAGEUP);
    push(SDLK_PAGEDOWN);
    push(SDLK_PAGEUP);
    EXPECT_EQ(press(SDLK_TAB), Key::character(kTab));
    EXPECT_FALSE(machine.inputPending());
    EXPECT_EQ(SDL_GetWindowTitle(window()), "djichart - " + status);
    // Not at a wait on a page either.
    ASSERT_TRUE(machine.vga.setMode(VideoMode::Text80));
    push(SDLK_PAGEUP);
    EXPECT_EQ(press(SDLK_TAB), Key::character(kTab));
    EXPECT_FALSE(machine.inputPending());
}

// What the window shows, read back from its renderer.
std::vector<uint32_t> shownPixels(SDL_Window* window) {
    SDL_Renderer* renderer = SDL_GetRenderer(window);
    int width = 0;
    int height = 0;
    SDL_GetRendererOutputSize(renderer, &width, &height);
    std::vector<uint32_t> pixels(static_cast<size_t>(width) * height);
    SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, pixels.data(),
                         width * static_cast<int>(sizeof pixels[0]));
    return pixels;
}

// A page shows at twice its size as blocks of 2 x 2 pixels, and at 1.5 times enlarged and then
// smoothed; a window that lost what it showed and is uncovered shows the same again.
TEST_F(DummyWindow, ShowsThePageAndTheSameWhenUncovered) {
    ASSERT_TRUE(machine.vga.setMode(VideoMode::Graphics12h));
    machine.vga.line(0, 100, Vga::kWidth - 1, 100, 15);
    // Past the pacing's interval, the window shows what changed or was uncovered.
    const auto present = [&] {
        std::this_thread::sleep_for(Pacing::kShowInterval + std::chrono::milliseconds(2));
        host->present(machine);
    };
    for (const Size size : {Size{1280, 960}, Size{960, 720}}) {
        SDL_SetWindowSize(window(), size.width, size.height);
        present();
        const std::vector<uint32_t> shown = shownPixels(window());
        ASSERT_EQ(shown.size(), static_cast<size_t>(size.width) * size.height);
        if (size.width == 1280) {
            for (const int row : {199, 200, 201, 202}) {
                EXPECT_EQ(shown[static_cast<size_t>(row) * size.width + 640],
                          row == 200 || row == 201 ? 0xFFFFFFFFu : 0xFF000000u)
                    << row;
            }
        }
        SDL_Renderer* renderer = SDL_GetRenderer(window());
        SDL_SetRenderDrawColor(renderer, 255, 0, 0, SDL_ALPHA_OPAQUE);
        SDL_RenderClear(renderer);
        SDL_Event exposed{};
        exposed.type = SDL_WINDOWEVENT;
        exposed.window.event = SDL_WINDOWEVENT_EXPOSED;
        exposed.window.windowID = SDL_GetWindowID(window());
        SDL_PushEvent(&exposed);
        present();
        EXPECT_EQ(shownPixels(window()), shown) << size.width << " x " << size.height;
    }
}

// Closing the window, and a stop signal that the program's handler caught, end the program
// as its own ProgramExit; a key waits behind each, which the program would get otherwise.
TEST_F(DummyWindow, ClosedOrStoppedItEndsTheProgram) {
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    push(SDLK_TAB);
    EXPECT_THROW(machine.waitKey(), ProgramExit);
    std::raise(SIGTERM);
    push(SDLK_TAB);
    EXPECT_THROW(machine.waitKey(), ProgramExit);
}

}  // namespace
}  // namespace dji
