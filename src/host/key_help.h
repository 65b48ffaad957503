#pragma once
#include <span>
#include <string_view>

namespace dji {

// The keys that F1 shows over the screen, line by line: those of the forms and of a chart,
// as the README's key table lists them, and the frontends' own.
std::span<const std::string_view> keyHelpLines();

}  // namespace dji
