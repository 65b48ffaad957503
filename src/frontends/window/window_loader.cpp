// The window frontend as a module loaded when a window is opened: SDL2 and what it brings
// (the audio stack, X11, Wayland: some fifty libraries) are loaded only then, so a headless,
// terminal or printer-only run starts without them.
#include "frontends/window/window_loader.h"

#include <dlfcn.h>

#include <cstring>
#include <new>
#include <stdexcept>
#include <string>
#include <system_error>

#include "frontends/window/window_frontend.h"
#include "frontends/window/window_output.h"
#include "pc/machine.h"

namespace dji {

namespace {

constexpr const char* kModuleName = "djichart-window.so";
constexpr const char* kEntry = "djichart_window_module";

using ModuleEntry = decltype(&djichart_window_module);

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

// A version as a refusal names it, with the build where the versions agree.
std::string versionWords(uint32_t version, const char* build) {
    const std::string words = "version " + std::to_string(version);
    return build == nullptr ? words : words + " build " + build;
}

// Throws what a call into the module reported, as the program's own exception.
void rethrow(WindowCall end, const std::string& failure) {
    switch (end) {
    case WindowCall::done:
        return;
    case WindowCall::exit:
        throw ProgramExit{};
    case WindowCall::unavailable:
        throw FrontendUnavailable(failure);
    case WindowCall::noMemory:
        throw std::bad_alloc();
    case WindowCall::failed:
        throw std::runtime_error(failure);
    }
}

// The program's stop signals, as the module looks at them.
int caughtSignal(const void* signals) { return static_cast<const StopSignals*>(signals)->caught(); }

// The window a module opens, as the program's host.
class ModuleHost final : public Host {
public:
    ModuleHost(const WindowModule& module, const StopSignals& signals, VideoDrivers drivers)
        : module_(module) {
        rethrow(module_.open(StopCheck{&signals, caughtSignal}, drivers, window_, failure_),
                failure_);
    }
    ~ModuleHost() override { module_.close(window_); }
    ModuleHost(const ModuleHost&) = delete;
    ModuleHost& operator=(const ModuleHost&) = delete;

    void waitForKey(Machine& machine) override {
        rethrow(module_.waitForKey(*window_, machine, failure_), failure_);
    }
    void pollKeys(Machine& machine) override {
        rethrow(module_.pollKeys(*window_, machine, failure_), failure_);
    }
    void tone(Machine& machine, Tone tone) override {
        rethrow(module_.tone(*window_, machine, tone, failure_), failure_);
    }
    void present(Machine& machine) override {
        rethrow(module_.present(*window_, machine, failure_), failure_);
    }

private:
    const WindowModule& module_;
    WindowHost* window_ = nullptr;
    std::string failure_;  // the reason of the last call that failed
};

}  // namespace

const WindowModule& loadWindowModule(const std::filesystem::path& path) {
    // Loaded once and kept: the windows it opens run code of the module until the end.
    void* loaded = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (loaded == nullptr) {
        throw WindowModuleRefused(std::string("the window module cannot be loaded: ") + dlerror());
    }
    const auto entry = reinterpret_cast<ModuleEntry>(dlsym(loaded, kEntry));
    if (entry == nullptr) {
        throw WindowModuleRefused("the window module " + path.string() +
                                  " is not djichart's: it has no " + kEntry);
    }
    const WindowModule& module = *entry();
    // Of another version, nothing past the version is read: its layout may differ.
    const bool sameVersion = module.version == kWindowModuleVersion;
    if (!sameVersion || std::strcmp(module.build, kWindowModuleBuild) != 0) {
        throw WindowModuleRefused(
            "the window module " + path.string() + " is " +
            versionWords(module.version, sameVersion ? module.build : nullptr) +
            ", this djichart needs " +
            versionWords(kWindowModuleVersion, sameVersion ? kWindowModuleBuild : nullptr));
    }
    return module;
}

std::unique_ptr<Host> openModuleWindow(const WindowModule& module, const StopSignals& signals,
                                       VideoDrivers drivers) {
    return std::make_unique<ModuleHost>(module, signals, drivers);
}

std::unique_ptr<Host> openWindowHost(const StopSignals& signals) {
    // Where nothing names a display, SDL would find none: it is not loaded to say so.
    if (const DisplayNames names = environmentDisplayNames(); videoDrivers(names).empty()) {
        throw FrontendUnavailable(unreachableDisplay(names));
    }
    return openModuleWindow(loadWindowModule(modulePath()), signals, VideoDrivers::shown);
}

}  // namespace dji
