#include "pc/machine.h"

#include <gtest/gtest.h>

#include <chrono>
#include <deque>
#include <functional>
#include <string>
#include <variant>
#include <vector>

namespace dji {
namespace {

// A host whose user types scripted keys and clicks: one per wait, or none when `idleWaits`
// says so first; a wait with nothing left ends the program as a used-up key script does.
class FakeHost : public Host {
public:
    std::deque<Input> waitInputs;
    std::deque<Input> pollInputs;
    int idleWaits = 0;
    int waits = 0;
    int polls = 0;
    int presents = 0;
    std::vector<Tone> tones;
    std::function<void()> atWait;  // what the test looks at while the machine waits
    std::function<void()> atPoll;  // what the test does at a non-waiting read

    void waitForKey(Machine& machine) override {
        ++waits;
        if (atWait) atWait();
        if (idleWaits > 0) {
            --idleWaits;
            return;
        }
        if (waitInputs.empty()) throw ProgramExit{};
        give(machine, waitInputs);
    }
    void pollKeys(Machine& machine) override {
        ++polls;
        if (atPoll) atPoll();
        if (!pollInputs.empty()) give(machine, pollInputs);
    }
    void tone(Machine&, Tone tone) override { tones.push_back(tone); }
    void present(Machine&) override { ++presents; }

private:
    // A keystroke to the keyboard, a click to the pointer.
    static void give(Machine& machine, std::deque<Input>& inputs) {
        if (const Key* key = std::get_if<Key>(&inputs.front())) {
            machine.keyboard.push(*key);
        } else {
            machine.pointer.push(std::get<Click>(inputs.front()));
        }
        inputs.pop_front();
    }
};

class CountingSink : public ByteSink {
public:
    void write(std::string_view bytes) override { writes.emplace_back(bytes); }
    void flush() override { ++flushes; }
    std::vector<std::string> writes;
    int flushes = 0;
};

struct MachineTest : testing::Test {
    FakeHost host;
    CountingSink printer;
    ManualClock manual;
};

TEST_F(MachineTest, WaitKeyAsksTheHostUntilAKeyIsThere) {
    Machine machine(host, printer, manual.clock(), MachineConfig{});
    host.waitInputs = {Key::character('a'), Key::extended(ExtKey::Up)};
    host.idleWaits = 2;
    EXPECT_EQ(machine.waitKey(), Key::character('a'));
    EXPECT_EQ(host.waits, 3);
    EXPECT_EQ(machine.waitKey(), Key::extended(ExtKey::Up));
    EXPECT_EQ(host.waits, 4);

    // Keys already typed are taken first, in order, without waiting.
    machine.keyboard.push(Key::character(kEnter));
    machine.keyboard.push(Key::character(kEscape));
    EXPECT_EQ(machine.waitKey(), Key::character(kEnter));
    EXPECT_TRUE(machine.waitKey().isEscape());
    EXPECT_EQ(host.waits, 4);

    EXPECT_THROW(machine.waitKey(), ProgramExit);
}

TEST_F(MachineTest, PollKeyLetsTheHostTypeAndNeverWaits) {
    Machine machine(host, printer, manual.clock(), MachineConfig{});
    EXPECT_EQ(machine.pollKey(), std::nullopt);
    host.pollInputs = {Key::character('x')};
    machine.keyboard.push(Key::character('w'));
    EXPECT_EQ(machine.pollKey(), Key::character('w'));
    EXPECT_EQ(machine.pollKey(), Key::character('x'));
    EXPECT_EQ(machine.pollKey(), std::nullopt);
    EXPECT_EQ(host.polls, 4);
    EXPECT_EQ(host.waits, 0);
}

// Keys and clicks wait in queues of their own and come out in the order they went in.
TEST_F(MachineTest, WaitInputGivesKeysAndClicksInTheOrderMade) {
    Machine machine(host, printer, manual.clock(), MachineConfig{});
    machine.pointer.push(Click{1, 2});
    machine.keyboard.push(Key::character('a'));
    machine.keyboard.push(Key::character('b'));
    machine.pointer.push(Click{3, 4});
    EXPECT_TRUE(machine.inputPending());
    const std::vector<Input> typedAhead{Click{1, 2}, Key::character('a'), Key::character('b'),
                                        Click{3, 4}};
    for (const Input& expected : typedAhead) EXPECT_EQ(machine.waitInput(), expected);
    EXPECT_FALSE(machine.inputPending());
    EXPECT_EQ(host.waits, 0);

    // A click that the host gives at a wait ends it as a keystroke does.
    host.idleWaits = 1;
    host.waitInputs = {Click{24, 79}, Key::character(kEnter)};
    EXPECT_EQ(machine.waitInput(), Input(Click{24, 79}));
    EXPECT_EQ(machine.waitInput(), Input(Key::character(kEnter)));
    EXPECT_EQ(host.waits, 3);
    EXPECT_THROW(machine.waitInput(), ProgramExit);
}

// Where the program waits for any key, a click is one; where it polls for Escape, a click is
// taken and dropped like any other key.
TEST_F(MachineTest, WaitKeyTakesAClickAsNoKeyAndPollKeyDropsIt) {
    Machine machine(host, printer, manual.clock(), MachineConfig{});
    host.waitInputs = {Click{5, 20}};
    const Key atWait = machine.waitKey();
    EXPECT_EQ(atWait, Key{});
    EXPECT_FALSE(atWait.isEscape());
    EXPECT_EQ(host.waits, 1);

    machine.pointer.push(Click{5, 20});
    machine.keyboard.push(Key::character(kEscape));
    EXPECT_EQ(machine.pollKey(), std::nullopt) << "the click";
    EXPECT_TRUE(machine.pollKey()->isEscape()) << "the Escape behind it, at the next read";
    host.pollInputs = {Click{0, 0}};
    EXPECT_EQ(machine.pollKey(), std::nullopt);
    EXPECT_FALSE(machine.inputPending());
    EXPECT_EQ(host.waits, 1);
}

// A sink that holds printer bytes back sends them before the user is waited on, even when
// the key was typed ahead; a poll does not wait and sends nothing.
TEST_F(MachineTest, WaitsFlushLpt1FirstAndPollsDoNot) {
    Machine machine(host, printer, manual.clock(), MachineConfig{});
    std::vector<int> flushesAtWaits;
    host.atWait = [&] { flushesAtWaits.push_back(printer.flushes); };
    host.idleWaits = 1;
    host.waitInputs = {Key::character('a')};
    machine.lpt1.write("sheet");
    EXPECT_EQ(machine.waitKey(), Key::character('a'));
    EXPECT_EQ(flushesAtWaits, (std::vector<int>{1, 1}));

    machine.keyboard.push(Key::character('b'));
    EXPECT_EQ(machine.waitInput(), Input(Key::character('b')));
    EXPECT_EQ(printer.flushes, 2);
    host.pollInputs = {Key::character('c')};
    EXPECT_EQ(machine.pollKey(), Key::character('c'));
    EXPECT_EQ(printer.flushes, 2);
}

// A printer that falls behind: backed up while it has answers left, each wait for it taking
// the next answer (whether it took bytes). It notes how long each wait was asked to last and
// the status words then.
class SlowSink : public ByteSink {
public:
    void write(std::string_view) override {}
    void flush() override {}
    bool backedUp() const override { return !answers.empty(); }
    bool awaitTaken(std::chrono::milliseconds limit) override {
        limits.push_back(limit);
        statuses.push_back(machine->status());
        const bool taken = answers.front();
        answers.pop_front();
        return taken;
    }

    std::deque<bool> answers;
    const Machine* machine = nullptr;
    std::vector<std::chrono::milliseconds> limits;
    std::vector<std::string> statuses;
};

TEST_F(MachineTest, WaitForPrinterLetsABackedUpPrinterCatchUpAndSaysWhenItTakesNothing) {
    SlowSink slow;
    Machine machine(host, slow, manual.clock(), MachineConfig{});
    slow.machine = &machine;
    machine.setStatus("printing");
    std::vector<Key> keys;
    const auto noteKey = [&keys](Key key) { keys.push_back(key); };

    // A printer that keeps up: no wait, no read of the keyboard.
    machine.waitForPrinter(noteKey);
    EXPECT_EQ(host.polls, 0);

    // Nothing taken for kStalledSteps steps: the words appear, and go once bytes are taken.
    const int n = Machine::kStalledSteps;
    slow.answers.assign(static_cast<size_t>(n), false);
    slow.answers.push_back(true);
    slow.answers.insert(slow.answers.end(), static_cast<size_t>(n), false);
    host.pollInputs = {Key::character('a')};
    const uint64_t generation = machine.statusGeneration();
    machine.waitForPrinter(noteKey);
    ASSERT_EQ(slow.statuses.size(), static_cast<size_t>(2 * n + 1));
    EXPECT_EQ(host.polls, 2 * n + 1) << "the keyboard is read before every step";
    EXPECT_EQ(keys, std::vector<Key>{Key::character('a')}) << "each keystroke reaches onKey";
    const std::string stalled = "printing - the printer is not taking data";
    for (size_t step = 0; step < slow.statuses.size(); ++step) {
        EXPECT_EQ(slow.statuses[step], step == static_cast<size_t>(n) ? stalled : "printing")
            << "step " << step;
        EXPECT_EQ(slow.limits[step], Machine::kPrinterStep);
    }
    EXPECT_FALSE(machine.printerStalled()) << "the words go with the wait";
    EXPECT_EQ(machine.status(), "printing");
    EXPECT_EQ(machine.statusGeneration(), generation + 4);

    // A keystroke that ends the wait takes the words with it; without words of the program's
    // own the printer's stand alone.
    machine.setStatus("");
    slow.answers.assign(static_cast<size_t>(2 * n), false);
    slow.statuses.clear();
    host.polls = 0;
    host.atPoll = [&] {
        if (host.polls == n + 2) machine.keyboard.push(Key::character(kEscape));
    };
    struct Abandoned {};
    EXPECT_THROW(machine.waitForPrinter([](Key key) {
        if (key.isEscape()) throw Abandoned{};
    }),
                 Abandoned);
    EXPECT_EQ(slow.statuses.back(), "the printer is not taking data");
    EXPECT_FALSE(machine.printerStalled());
    EXPECT_EQ(machine.status(), "");
}

TEST_F(MachineTest, ToneIsHeardAndRemembered) {
    Machine machine(host, printer, manual.clock(), MachineConfig{});
    machine.tone(800, 1);
    machine.tone(800, 1);
    const std::vector<Tone> expected = {{800, 1}, {800, 1}};
    EXPECT_EQ(machine.speaker.history(), expected);
    EXPECT_EQ(host.tones, expected);
    machine.present();
    EXPECT_EQ(host.presents, 1);
}

TEST_F(MachineTest, ConfigurationWiresTheDevices) {
    MachineConfig config;
    config.vga = false;
    config.pacing = false;
    config.programPath = "C:\\CHARTS\\ABCDEFGH.EXE";
    manual.ticks = 42;
    Machine machine(host, printer, manual.clock(), config);
    EXPECT_FALSE(machine.vga.present());
    EXPECT_FALSE(machine.vga.setMode(VideoMode::Graphics12h));
    EXPECT_EQ(machine.vga.mode(), VideoMode::Text80);
    EXPECT_FALSE(machine.pacing());
    EXPECT_EQ(machine.programPath(), "C:\\CHARTS\\ABCDEFGH.EXE");
    EXPECT_EQ(machine.clock.ticks(), 42u);

    machine.lpt1.write({27, 64});
    machine.lpt1.write(std::string_view("\r\n\x0C", 3));
    const std::vector<std::string> expected = {"\x1B@", "\r\n\x0C"};
    EXPECT_EQ(printer.writes, expected) << "each write reaches the sink whole";

    Machine withVga(host, printer, manual.clock(), MachineConfig{});
    EXPECT_TRUE(withVga.vga.setMode(VideoMode::Graphics12h));
}

// Pacing counts as calibration measured: a clock reading after every block of 1,000 rounds.
TEST_F(MachineTest, CountWithClockReadsTheClockAfterEveryBlock) {
    Machine machine(host, printer, manual.clock(), MachineConfig{});
    manual.ticksPerReading = 1;
    const struct {
        int64_t rounds;
        uint32_t readings;
    } rows[] = {{0, 1}, {1, 1}, {1000, 1}, {1001, 2}, {2500, 3}};
    for (const auto& row : rows) {
        manual.ticks = 100;
        const float last = machine.countWithClock(row.rounds);
        EXPECT_EQ(manual.ticks, 100 + row.readings) << row.rounds;
        EXPECT_EQ(last, static_cast<float>((99 + row.readings) * Clock::kSecondsPerTick))
            << row.rounds;
    }
}

TEST(KeyboardTest, TakesKeysInTheOrderTyped) {
    ArrivalCounter arrivals;
    Keyboard keyboard(arrivals);
    EXPECT_EQ(keyboard.take(), std::nullopt);
    keyboard.push(Key::character('1'));
    keyboard.push(Key::extended(ExtKey::BackTab));
    keyboard.push(Key::character(kTab));
    EXPECT_EQ(keyboard.take(), Key::character('1'));
    EXPECT_EQ(keyboard.take(), Key::extended(ExtKey::BackTab));
    EXPECT_FALSE(keyboard.empty());
    keyboard.clear();
    EXPECT_TRUE(keyboard.empty());
    EXPECT_EQ(keyboard.take(), std::nullopt);
}

TEST(Lpt1Test, BytesPassUntranslated) {
    MemorySink sink;
    Lpt1 lpt1(sink);
    lpt1.write({0, 10, 13, 27, 255});
    lpt1.write("A\n");
    EXPECT_EQ(sink.bytes(), std::string("\x00\x0A\x0D\x1B\xFF"
                                        "A\n",
                                        7));
}

}  // namespace
}  // namespace dji
