/*
 * Runs the program on the standard streams, then frees the font caches before returning its
 * status.
 */
#include <iostream>
#include <string>
#include <vector>

#include "command.h"
#include "render.h"

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    const int status = dji::runDjiprint(args, std::cin, std::cout, std::cerr);
    dji::releaseFontCaches();
    return status;
}
