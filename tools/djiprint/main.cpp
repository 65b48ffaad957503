/*
 * Runs the command inside runMain, which supplies its arguments and output stream, while input and
 * errors use the standard streams directly.
 */
#include <iostream>
#include <string>
#include <vector>

#include "cli/standard_streams.h"
#include "command.h"
#include "render.h"

int main(int argc, char** argv) {
    return dji::cli::runMain(
        "djiprint", argc, argv, [](const std::vector<std::string>& args, std::ostream& out) {
            // The status is held so the font caches can be released after the run, before
            // returning.
            const int status = dji::runDjiprint(args, std::cin, out, std::cerr);
            dji::releaseFontCaches();
            return status;
        });
}
