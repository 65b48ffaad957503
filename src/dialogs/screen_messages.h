#pragma once
#include <string>

#include "pc/machine.h"

namespace dji {

// The two tones and, at the cursor of the text screen, the message that this machine cannot
// show charts: three empty lines, a line, an empty line and a line.
void showNotVgaMessage(Machine& machine);

// At the cursor of the text screen: why the chart cannot be made (`reason` names the file),
// and that a key brings the chart options back.
void showChartRefusal(Machine& machine, const std::string& reason);

}  // namespace dji
