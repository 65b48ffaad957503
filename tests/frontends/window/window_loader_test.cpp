// The window module's loader: it takes the module the program is built with, and refuses,
// naming the module and both versions, any other.
#include "frontends/window/window_loader.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "frontends/window/window_frontend.h"
#include "host/stop_signals.h"

namespace dji {
namespace {

TEST(WindowModule, OnlyTheProgramsOwnIsLoaded) {
    EXPECT_EQ(loadWindowModule(WINDOW_MODULE).version, kWindowModuleVersion);

    const std::string version = "version " + std::to_string(kWindowModuleVersion);
    const std::string readme = DJICHART_SOURCE_DIR "/README.md";
    struct Case {
        std::string path;
        std::string message;
    };
    const Case cases[] = {
        // Of another version, the rest of its table is not read: its build is a null here.
        {OTHER_VERSION_MODULE, "the window module " OTHER_VERSION_MODULE " is version " +
                                   std::to_string(kWindowModuleVersion + 1) +
                                   ", this djichart needs " + version},
        {OTHER_BUILD_MODULE, "the window module " OTHER_BUILD_MODULE " is " + version +
                                 " build 0123456789abcdef, this djichart needs " + version +
                                 " build " + kWindowModuleBuild},
        {NO_TABLE_MODULE, "the window module " NO_TABLE_MODULE
                          " is not djichart's: it has no djichart_window_module"},
        {readme, "the window module cannot be loaded: " + readme + ": invalid ELF header"},
        {"/nonexistent/djichart-window.so",
         "the window module cannot be loaded: /nonexistent/djichart-window.so: cannot open shared "
         "object file: No such file or directory"},
    };
    for (const Case& c : cases) {
        try {
            loadWindowModule(c.path);
            ADD_FAILURE() << c.path << " was loaded";
        } catch (const WindowModuleRefused& e) {
            EXPECT_EQ(e.what(), c.message);
        }
    }
}

// A window that cannot open says why through the module's table, as the program's own
// FrontendUnavailable.
TEST(WindowModule, AWindowThatCannotOpenSaysWhy) {
    ASSERT_EQ(setenv("SDL_VIDEODRIVER", "dummy", 1), 0);
    const StopSignals signals;
    try {
        openModuleWindow(loadWindowModule(WINDOW_MODULE), signals, VideoDrivers::shown);
        ADD_FAILURE() << "a window opened on the dummy driver";
    } catch (const FrontendUnavailable& e) {
        EXPECT_STREQ(e.what(),
                     "SDL's dummy video driver shows the window on no display "
                     "(SDL_VIDEODRIVER=dummy)");
    }
    unsetenv("SDL_VIDEODRIVER");
}

}  // namespace
}  // namespace dji
