// The window host in this process, on SDL's dummy video driver: no display is needed, and
// what the host does is read back through SDL.
#include <SDL.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "frontends/stop_signals.h"
#include "frontends/window_module.h"
#include "pc/lpt1.h"
#include "pc/machine.h"

namespace dji {
namespace {

// The host's window on the dummy driver with a machine on it.
class DummyWindow : public testing::Test {
protected:
    static std::unique_ptr<Host> open(const StopSignals& signals) {
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
        return std::unique_ptr<Host>(djichartOpenWindowHost(signals));
    }

    // The one window there is. SDL numbers its windows from 1 as it makes them.
    static SDL_Window* window() {
        for (Uint32 id = 1; id < 100; ++id) {
            if (SDL_Window* found = SDL_GetWindowFromID(id)) return found;
        }
        return nullptr;
    }

    // A key is pressed while the program waits for one: what the program gets.
    Key press(SDL_Keycode code) {
        SDL_Event event{};
        event.type = SDL_KEYDOWN;
        event.key.keysym.sym = code;
        SDL_PushEvent(&event);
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

}  // namespace
}  // namespace dji
