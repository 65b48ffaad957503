#pragma once
#include <functional>
#include <optional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "cli/options.h"
#include "price_set.h"

namespace dji {

// The exit statuses of the three programs; kExitFailure: a file could not be read or
// written, or is faulty.
using cli::kExitFailure;
using cli::kExitSuccess;
using cli::kExitUsage;

// The options a command was given, by name without the leading "--": "--chart=D" is
// {"chart", "D"}, a flag such as "--csv" has an empty value.
using Options = cli::OptionValues;

// A command line that the command cannot carry out as given: a bad option value, a required
// option left out. runDjidata reports it as a bad command line (status 2).
class UsageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The whole tool: `args` are the arguments after the program name; a command that leaves out
// its DIR works on `dataFolder` (without one, leaving DIR out is a bad command line). Results
// go to `out`, messages and errors to `err`; the result is the exit status.
int runDjidata(const std::vector<std::string>& args, const std::optional<std::string>& dataFolder,
               std::ostream& out, std::ostream& err);

// Runs `command` (named `name` for messages) and gives its exit status, and turns what it
// throws into a message on `err` and a status: a UsageError a bad command line (2); a file
// that could not be read or written, a price file cut short while a chart walk read it (the
// walks' RecordLost), another error of the host's file system and a want of memory each a
// message naming the file where there is one (1).
int reportingFailures(const std::function<int()>& command, const std::string& name,
                      std::ostream& err);

// djidata sample DIR: the synthetic sample index and its six derived files; `check` may refuse
// the write under the folder's lock (writePriceSet).
int sampleCommand(const std::string& dir, std::ostream& out, std::ostream& err,
                  const WriteCheck& check = {});
// djidata dump FILE: the records as CSV, prices in hundredths.
int dumpCommand(const std::string& path, std::ostream& out, std::ostream& err);
// djidata check DIR: every broken rule of the set, or a summary when there is none.
int checkCommand(const std::string& dir, std::ostream& out, std::ostream& err);

}  // namespace dji
