// A window module that is not this djichart's, for the loader's tests: its table holds the
// version and the build it is compiled with (TEST_MODULE_VERSION, TEST_MODULE_BUILD) and no
// entries, since the loader refuses it before it would call one.
#include "frontends/window/window_module.h"

namespace {

dji::WindowModule otherTable() {
    dji::WindowModule table{};
    table.version = TEST_MODULE_VERSION;
    table.build = TEST_MODULE_BUILD;
    return table;
}

const dji::WindowModule kModule = otherTable();

}  // namespace

extern "C" const dji::WindowModule* djichart_window_module() { return &kModule; }
