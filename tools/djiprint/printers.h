#pragma once
#include <string_view>

#include "interpreter.h"
#include "paper.h"

namespace dji {

// The two command languages: Epson ESC/P with its IBM Proprinter relative, and HP PCL.
// Each prints the whole stream onto `paper` and leaves the last sheet in the printer.
void printEscp(std::string_view stream, Emulation emulation, Paper& paper);
void printPcl(std::string_view stream, Paper& paper);

}  // namespace dji
