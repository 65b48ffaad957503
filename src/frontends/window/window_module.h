#pragma once
// What djichart and its window module (djichart-window.so) hand each other, and all that
// either sees of the other: the module exports only djichart_window_module, the program
// exports nothing. The module holds its own copies of the code of src/pc, src/host and the
// window's pure part, which it runs on the program's Machine; so only a module of this
// version and of this build is used (window_loader.cpp). Nothing thrown crosses between the
// two: each entry catches what the module throws and says how the call ended.
#include <cstdint>
#include <string>

#include "pc/speaker.h"

namespace dji {

class Machine;
// The module's window, which the program holds only by pointer.
class WindowHost;

// SDL's video drivers the window may open on: only those that show it on a display, as the
// program needs; or any, so that the window's own tests can run it on the dummy driver.
enum class VideoDrivers : int32_t { shown, any };

// How a call into the module ended: returned; or the program is to end as Exit ends it (the
// window was closed, a stop signal caught); or it failed, the reason in `failure`: the window
// cannot open here (a FrontendUnavailable of the program's), memory ran out, or anything else.
enum class WindowCall : int32_t { done, exit, unavailable, noMemory, failed };

// The program's stop signals as the window reaches them. The signal handler sets the
// program's own state, which the module's copy of StopSignals would never see.
struct StopCheck {
    const void* signals;
    // The first signal caught, or 0; safe to call at any time from the program's thread.
    int (*caught)(const void* signals);
};

// The table of the module's entries. Each takes and returns what the program's Host takes
// and returns (pc/host.h), the window first; each failure's reason is put in `failure`.
struct WindowModule {
    // kWindowModuleVersion when the module was built. First in every version, so that the
    // program can read it from a module of any version before anything else.
    uint32_t version;
    // kWindowModuleBuild of the module: read only when the versions agree.
    const char* build;
    // Opens the window (and the sound, at the first tone) on `drivers`, setting `opened`;
    // `stop` is looked at in every call that takes events, and must outlive the window.
    WindowCall (*open)(StopCheck stop, VideoDrivers drivers, WindowHost*& opened,
                       std::string& failure) noexcept;
    // Closes an opened window and frees it; nothing fails.
    void (*close)(WindowHost* window) noexcept;
    // Shows the screen, then waits until a key is pressed or a click made (Host::waitForKey).
    WindowCall (*waitForKey)(WindowHost& window, Machine& machine, std::string& failure) noexcept;
    // Takes the events that came, showing the screen if it is due; never blocks.
    WindowCall (*pollKeys)(WindowHost& window, Machine& machine, std::string& failure) noexcept;
    // Sounds `tone` and returns once it has sounded, taking events all the while.
    WindowCall (*tone)(WindowHost& window, Machine& machine, Tone tone,
                       std::string& failure) noexcept;
    // Shows what the machine drew, unless the last show was too recent to be seen.
    WindowCall (*present)(WindowHost& window, Machine& machine, std::string& failure) noexcept;
};

// The layout of WindowModule: raised whenever an entry is added, removed or changed.
inline constexpr uint32_t kWindowModuleVersion = 1;
// A hash of the sources that the module and the program share code and objects by, made when
// either is built (window_module_build.cmake): a module built from others is not used.
extern const char kWindowModuleBuild[];

}  // namespace dji

// The one symbol the module exports: its table, which lives as long as the module is loaded.
extern "C" __attribute__((visibility("default"))) const dji::WindowModule* djichart_window_module();
