// The program in the browser: the shell's run on the page's host, its printer the page. The
// page has written the price files into /data (MEMFS) before this starts.
#include <exception>
#include <memory>
#include <new>
#include <string>

#include "frontends/web/page_sink.h"
#include "frontends/web/web_host.h"
#include "frontends/web/web_page.h"
#include "pc/machine.h"
#include "shell/program.h"
#include "shell/startup.h"

namespace {

// Where the page puts the price files; the program's own folder, as DOS reports it.
constexpr const char* kProgramPath = "/data/djichart";

// The run to its end: nothing after Exit, else why it ended.
std::string runOnPage() {
    dji::PageSink printer;
    // The calibration counts while the page waits for the user, as it would on its thread.
    std::unique_ptr<dji::Machine> machine;
    std::unique_ptr<dji::Program> program;
    dji::WebHost host([&program] {
        return program && program->calibration && program->calibration->countSlice();
    });
    dji::MachineConfig config;
    config.programPath = kProgramPath;
    try {
        machine = std::make_unique<dji::Machine>(host, printer, dji::Clock(), config);
        program = std::make_unique<dji::Program>(*machine);
        dji::runProgram(*program);
    } catch (const dji::ProgramExit&) {
        return {};
    } catch (const std::bad_alloc&) {
        return "out of memory";
    } catch (const std::exception& e) {
        return e.what();
    }
    return {};
}

}  // namespace

int main() {
    dji::page::ended(runOnPage());
    return 0;
}
