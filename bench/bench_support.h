#pragma once
#include <stdlib.h>

#include <filesystem>
#include <sstream>
#include <stdexcept>
#include <string>

#include "commands.h"

namespace dji::bench {

// The sample price set, written once per benchmark process into a temporary directory.
inline const std::string& sampleDir() {
    static const std::string dir = [] {
        std::string pattern = (std::filesystem::temp_directory_path() / "djibench-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
        std::ostringstream out, err;
        if (sampleCommand(pattern, out, err) != kExitSuccess) {
            throw std::runtime_error("djidata sample failed: " + err.str());
        }
        return pattern + "/";
    }();
    return dir;
}

}  // namespace dji::bench
