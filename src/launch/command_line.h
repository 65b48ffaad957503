#pragma once
// djichart's command line as a plan: what the options ask for, each checked against the others,
// before anything is read, made, opened or started.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "base/expected.h"
#include "shell/batch.h"

namespace dji::launch {

enum class Frontend : uint8_t {
    automatic,  // the window where a display is named and it opens, else the terminal
    window,
    terminal,
    headless,
};

// How djichart ends before its program runs: what it writes and its exit status.
struct Ending {
    int status = 0;
    std::string out;  // for standard output: --help, --version
    std::string err;  // for standard error
};

// A bad command line: "djichart: MESSAGE", the hint to --help, status 2.
Ending badCommandLine(std::string_view message);
// The host cannot run the program: "djichart: MESSAGE", status 1.
Ending cannotRun(std::string_view message);

// What the command line asks for, nothing of it done yet.
struct Plan {
    Frontend frontend = Frontend::automatic;  // headless for a key script and a batch chart
    std::optional<std::string> keyScript;     // a file, "-" for standard input
    std::optional<std::string> screens;       // the folder as named
    std::optional<std::string> lpt1;          // the sink as named; nothing: the file LPT1.PRN
    std::optional<std::string> dataDir;       // nothing: the folder the host has for them
    bool vga = true;
    std::optional<BatchChart> batch;  // one chart from the command line, typed by its own keys
};

// The plan of `args` (the arguments after the program's name), or how djichart ends without
// one: a bad option or a combination that cannot work (status 2), --help or --version
// (status 0). Only a command line that is right is answered by --help or --version.
Expected<Plan, Ending> planOf(std::span<const std::string> args);

}  // namespace dji::launch
