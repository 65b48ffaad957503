/*
 * Sorts a program's arguments into options and operands in one pass, checking each option against
 * the specs it is given. The first fault ends the pass and comes back as message text, so a caller
 * gets either the whole command line or an error, not part of one.
 */
#include "cli/options.h"

#include <algorithm>
#include <utility>

namespace dji::cli {

std::optional<std::string> Parsed::value(std::string_view name) const {
    const auto found = options.find(name);
    if (found == options.end()) return std::nullopt;
    return found->second;
}

Expected<Parsed, std::string> parseArguments(std::span<const std::string> args,
                                             std::span<const OptionSpec> specs, Operands operands) {
    Parsed parsed;
    for (const std::string& arg : args) {
        if (arg == "-" || !arg.starts_with("-")) {
            if (operands == Operands::none) return Unexpected("unexpected argument '" + arg + "'");
            parsed.operands.push_back(arg);
            continue;
        }
        // In --chart=D equals is 7, so the name is the 5 characters from index 2; a second '='
        // stays in the value.
        const size_t equals = arg.find('=');
        const bool valued = equals != std::string::npos;
        // A single dash names no option: every option is long.
        const std::string_view name =
            arg.starts_with("--") ? std::string_view(arg).substr(2, valued ? equals - 2 : equals)
                                  : std::string_view();
        const auto spec = std::find_if(specs.begin(), specs.end(),
                                       [name](const OptionSpec& s) { return s.name == name; });
        if (spec == specs.end()) {
            return Unexpected("unknown option '" + arg + "'");
        }
        const std::string option = "--" + std::string(name);
        std::string value = valued ? arg.substr(equals + 1) : "";
        if (spec->takes == Takes::flag && valued) {
            return Unexpected("option " + option + " takes no value");
        }
        // Both --chart and --chart= arrive here with an empty value.
        if (spec->takes == Takes::value && value.empty()) {
            return Unexpected("option " + option + " needs a value (" + option + "=...)");
        }
        // emplace leaves a name already stored untouched and gives false, so repeats fail even
        // with equal values.
        if (!parsed.options.emplace(name, std::move(value)).second) {
            return Unexpected("option " + option + " given twice");
        }
    }
    return parsed;
}

}  // namespace dji::cli
