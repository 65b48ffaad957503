#pragma once
#include <string>
#include <vector>

#include "chart/chart_settings.h"
#include "pc/lpt1.h"

namespace dji {

// Puts the printer in the one state that every page of a printing run relies on: line pitch,
// 11-inch page, condensed type, margins, no perforation skip, the PC character set.
// Sends nothing when the screen is the only target.
void initPrinter(const ChartSettings& settings, Lpt1& lpt1);

// The commands initPrinter sends, one string per command, for an emulation and density.
std::vector<std::string> printerInitCommands(PrinterKind printerKind, int16_t linesPerInch);

// The reset sent at the end of a printing run (empty for the IBM emulation).
std::string printerResetCommand(PrinterKind printerKind);

}  // namespace dji
