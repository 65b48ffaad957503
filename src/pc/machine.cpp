#include "pc/machine.h"

#include <utility>

namespace dji {

Machine::Machine(Host& host, ByteSink& printer, Clock machineClock, MachineConfig config)
    : vga(config.vga),
      clock(std::move(machineClock)),
      lpt1(printer),
      host_(host),
      config_(std::move(config)) {}

std::optional<Input> Machine::takeInput() {
    const std::optional<uint64_t> key = keyboard.nextArrival();
    const std::optional<uint64_t> click = pointer.nextArrival();
    if (click && (!key || *click < *key)) return *pointer.take();
    if (key) return *keyboard.take();
    return std::nullopt;
}

Input Machine::waitInput() {
    lpt1.flush();
    while (!inputPending()) host_.waitForKey(*this);
    return *takeInput();
}

Key Machine::waitKey() {
    const Input input = waitInput();
    const Key* key = std::get_if<Key>(&input);
    return key != nullptr ? *key : Key{};
}

std::optional<Key> Machine::pollKey() {
    host_.pollKeys(*this);
    // Polled for every record of a run: nothing typed is the path to keep short.
    if (!inputPending()) return std::nullopt;
    const std::optional<Input> input = takeInput();
    if (!input || !std::holds_alternative<Key>(*input)) return std::nullopt;
    return std::get<Key>(*input);
}

void Machine::waitWhileBackedUp(const std::function<void(Key)>& onKey) {
    // However the wait ends (the printer caught up, Escape, the program ends), the words
    // about the printer go with it.
    struct Unstall {
        Machine& machine;
        ~Unstall() { machine.setPrinterStalled(false); }
    } unstall{*this};
    int fruitless = 0;
    while (lpt1.backedUp()) {
        if (const std::optional<Key> key = pollKey()) onKey(*key);
        fruitless = lpt1.awaitTaken(kPrinterStep) ? 0 : fruitless + 1;
        setPrinterStalled(fruitless >= kStalledSteps);
    }
}

void Machine::setPrinterStalled(bool stalled) {
    if (stalled == printerStalled_) return;
    printerStalled_ = stalled;
    // Told as a notice too, for a frontend that has no title to show the status words in.
    if (stalled) tell(std::string(kStalledWords));
    showStatus();
}

void Machine::showStatus() {
    status_ = words_;
    if (printerStalled_) {
        status_ += status_.empty() ? "" : " - ";
        status_ += kStalledWords;
    }
    ++statusGeneration_;
}

void Machine::tone(int hertz, int ticks) {
    const Tone sounded{hertz, ticks};
    speaker.record(sounded);
    host_.tone(*this, sounded);
}

float Machine::countWithClock(const Clock& clock, int64_t rounds) {
    float reading = 0;
    do {
        const int64_t block = rounds < kRoundsPerReading ? rounds : kRoundsPerReading;
        busyCount(block);
        rounds -= block;
        reading = clock.seconds();
    } while (rounds > 0);
    return reading;
}

void Machine::busyCount(int64_t rounds) {
    // A volatile counter: every round is a load and a store the compiler must keep.
    volatile int64_t count = 0;
    while (count < rounds) count = count + 1;
}

}  // namespace dji
