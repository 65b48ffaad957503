/*
 * Hands the command line to runDjidata by way of cli::runMain and passes along the default data
 * folder, which is looked up when the lambda runs, and std::cerr for messages.
 */
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "cli/standard_streams.h"
#include "commands.h"
#include "store/data_folder.h"

namespace {

// The folder djichart reads when it is given none, as djidata finds it from its own place.
std::optional<std::string> dataFolder() {
    const char* xdgDataHome = std::getenv("XDG_DATA_HOME");
    const char* home = std::getenv("HOME");
    std::error_code error;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    // Without a readable /proc/self/exe the program's own place is unknown, and the environment
    // alone decides. Either variable may be unset, so its pointer may be null.
    const std::optional<std::filesystem::path> folder =
        error ? dji::userDataFolder(xdgDataHome, home)
              : dji::defaultDataFolder(self.parent_path(), xdgDataHome, home);
    if (!folder) return std::nullopt;
    return folder->string();
}

}  // namespace

int main(int argc, char** argv) {
    return dji::cli::runMain("djidata", argc, argv,
                             [](const std::vector<std::string>& args, std::ostream& out) {
                                 return dji::runDjidata(args, dataFolder(), out, std::cerr);
                             });
}
