#pragma once
#include <istream>
#include <ostream>
#include <string>
#include <vector>

namespace dji {

// The whole tool: `args` are the arguments after the program name, `in` is the stream `-`
// names. Usage goes to `out`, warnings and errors to `err`. The result is the exit status:
// 0 done (warnings allowed), 1 a file could not be read or written or memory ran out, 2 a bad
// command line (an output that is the stream among them) or a stream whose emulation cannot be
// recognised.
int runDjiprint(const std::vector<std::string>& args, std::istream& in, std::ostream& out,
                std::ostream& err);

}  // namespace dji
