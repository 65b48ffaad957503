#pragma once
// The command line the project's programs share: options "--name" (a flag) or
// "--name=value", and operands. One parse and one set of messages, so a bad command line reads
// the same in djichart, djidata and djiprint.
#include <functional>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/expected.h"

namespace dji::cli {

// The exit statuses of the three programs.
inline constexpr int kExitSuccess = 0;
inline constexpr int kExitFailure = 1;  // the work could not be done: a file, the host
inline constexpr int kExitUsage = 2;    // a bad command line

enum class Takes { flag, value };

// An option a program accepts, named without its leading "--".
struct OptionSpec {
    std::string_view name;
    Takes takes;
};

// Whether a program takes arguments other than options.
enum class Operands { none, any };

// The options given, by name without the leading "--": "--chart=D" is {"chart", "D"}; a flag
// has an empty value (a value option never has one).
using OptionValues = std::map<std::string, std::string, std::less<>>;

// A parsed command line.
struct Parsed {
    OptionValues options;
    std::vector<std::string> operands;  // in the order given

    // The value of `name` when it was given.
    std::optional<std::string> value(std::string_view name) const;
};

// Reads `args` (the arguments after the program name) against `specs`, or says what is wrong
// with them. Options may stand anywhere among the operands; "-" is an operand (standard
// input), any other argument that starts with "-" is an option. The first fault found is the
// error: an unknown option, a flag with "=", a value option without a value or with an empty
// one, an option given twice, or an operand where `operands` is none.
Expected<Parsed, std::string> parseArguments(std::span<const std::string> args,
                                             std::span<const OptionSpec> specs, Operands operands);

}  // namespace dji::cli
