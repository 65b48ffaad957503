#pragma once
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>

#include "base/expected.h"

namespace dji {

// A file written whole or not at all, so that a full disk leaves no cut or empty file: it is
// written under a temporary name beside it (its own with `suffix` added) and put in place by
// keep() once written and closed; unless kept, the temporary file is removed when this is
// destroyed. A device or a pipe, which cannot be renamed over, is written as it is.
class WholeFile {
public:
    WholeFile(std::filesystem::path path, std::string_view suffix) : path_(std::move(path)) {
        std::error_code unknown;
        const std::filesystem::file_status status = std::filesystem::status(path_, unknown);
        staged_ = !std::filesystem::exists(status) || std::filesystem::is_regular_file(status);
        written_ = staged_ ? std::filesystem::path(path_.string() + std::string(suffix)) : path_;
    }
    WholeFile(const WholeFile&) = delete;
    WholeFile& operator=(const WholeFile&) = delete;
    ~WholeFile() {
        if (staged_ && !kept_) std::remove(written_.c_str());
    }

    // Where to write the file.
    const std::filesystem::path& written() const { return written_; }

    // Puts the written and closed file under its own name: done, or why it could not be.
    Expected<void, std::string> keep() {
        if (staged_ && std::rename(written_.c_str(), path_.c_str()) != 0) {
            return Unexpected(std::string(std::strerror(errno)));
        }
        kept_ = true;
        return {};
    }

private:
    std::filesystem::path path_;
    std::filesystem::path written_;
    bool staged_ = false;
    bool kept_ = false;
};

}  // namespace dji
