// A shared object that is no window module, for the loader's tests: it has no table.
extern "C" __attribute__((visibility("default"))) int djichart_no_window_module() { return 0; }
