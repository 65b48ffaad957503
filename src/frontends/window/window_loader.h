#pragma once
#include <filesystem>
#include <memory>

#include "frontends/window/window_module.h"
#include "host/stop_signals.h"
#include "pc/host.h"

namespace dji {

// The table of the window module at `path` (a path with a folder: dlopen searches for a bare
// name), which stays loaded to the end of the program. Throws WindowModuleRefused when the
// file cannot be loaded, has no table, or is of another version or build, naming both.
const WindowModule& loadWindowModule(const std::filesystem::path& path);

// The window `module` opens on `drivers`, as the program's host: how each call into the module
// ended is thrown here as the program's own ProgramExit, FrontendUnavailable, std::bad_alloc
// or std::runtime_error. `signals` must outlive the host.
std::unique_ptr<Host> openModuleWindow(const WindowModule& module, const StopSignals& signals,
                                       VideoDrivers drivers);

}  // namespace dji
