// The window frontend as a module loaded when a window is opened: SDL2 and what it brings
// (the audio stack, X11, Wayland: some fifty libraries) are loaded only then, so a headless,
// terminal or printer-only run starts without them.
#include <dlfcn.h>

#include <filesystem>
#include <string>
#include <system_error>

#include "frontends/window/window_frontend.h"
#include "frontends/window/window_module.h"
#include "frontends/window/window_output.h"
#include "host/frontend_unavailable.h"

namespace dji {

namespace {

constexpr const char* kModuleName = "djichart-window.so";
constexpr const char* kEntry = "djichartOpenWindowHost";

using OpenWindowHost = decltype(&djichartOpenWindowHost);

// Beside the program (a build tree, a portable copy), else where it is installed.
std::filesystem::path modulePath() {
    std::error_code error;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    if (!error) {
        const std::filesystem::path beside = self.parent_path() / kModuleName;
        if (std::filesystem::exists(beside, error)) return beside;
    }
    return std::filesystem::path(DJICHART_MODULE_DIR) / kModuleName;
}

}  // namespace

std::unique_ptr<Host> openWindowHost(const StopSignals& signals) {
    // Where nothing names a display, SDL would find none: it is not loaded to say so.
    if (const DisplayNames names = environmentDisplayNames(); videoDrivers(names).empty()) {
        throw FrontendUnavailable(unreachableDisplay(names));
    }
    const std::filesystem::path path = modulePath();
    // Loaded once and kept: the host it makes runs code of the module until the end.
    void* module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (module == nullptr) {
        throw FrontendUnavailable(std::string("the window frontend cannot be loaded: ") +
                                  dlerror());
    }
    const auto open = reinterpret_cast<OpenWindowHost>(dlsym(module, kEntry));
    if (open == nullptr) {
        throw FrontendUnavailable(path.string() + " is not the window frontend of this djichart");
    }
    return std::unique_ptr<Host>(open(signals, VideoDrivers::shown));
}

}  // namespace dji
