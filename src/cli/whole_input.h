#pragma once
// An input named on the command line that a program reads whole (a key script, a CSV file, a
// price file), with a bound: more than it is an endless input (a pipe that never ends,
// /dev/zero), which would otherwise be held in memory whole. Each program words the faults.
#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "base/expected.h"

namespace dji::cli {

// 64 MB, as 64 * 2^20 bytes.
inline constexpr size_t kMostInputBytes = size_t{64} << 20;
inline constexpr std::string_view kMostInputText = "64 MB";

// What an input may be besides a regular file.
enum class InputKinds {
    regularFiles,  // a FIFO is refused without waiting for a writer, as is a device
    anyButFolder,  // a pipe or device is read up to the bound, a FIFO waits for its writer
};

// What stopped an input from being read whole.
struct InputFault {
    enum class Kind { cannotOpen, notAccepted, tooLarge, cannotRead };

    Kind kind = Kind::cannotOpen;
    int error = 0;                  // the errno of cannotOpen and cannotRead
    mode_t mode = 0;                // the kind of file that was notAccepted
    std::optional<uintmax_t> size;  // of a regular file that is tooLarge; none past the bound
};

// Reads `path` ("-": standard input, which is never closed) whole: its bytes, or what stopped
// it.
Expected<std::string, InputFault> readWholeInput(const std::string& path, InputKinds kinds);

// What a file of `mode` that is not a regular one is, for a message: "a folder", "a FIFO",
// "a device", "a socket", else "a special file".
const char* fileKind(mode_t mode);

}  // namespace dji::cli
