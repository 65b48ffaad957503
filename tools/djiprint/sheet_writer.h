#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "base/expected.h"
#include "sheet.h"

namespace dji {

// Pictures of printed sheets. The first failure is kept and later sheets are dropped;
// finish() reports it, naming the file.
class SheetWriter {
public:
    virtual ~SheetWriter() = default;
    virtual void add(const Sheet& sheet) = 0;
    // Completes the output: done when every sheet was written, else what went wrong.
    virtual Expected<void, std::string> finish() = 0;
};

// What marks the temporary name a picture is written under until it is whole (WholeFile).
inline constexpr std::string_view kTemporarySuffix = ".djiprint-tmp";

// What a writer's finish() says of the first failure it kept, if any.
inline Expected<void, std::string> finishedWith(const std::optional<std::string>& failure) {
    if (failure) return Unexpected(*failure);
    return {};
}

}  // namespace dji
