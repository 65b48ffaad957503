#pragma once
#include "pc/speaker.h"

namespace dji {

class Machine;

// What the virtual PC asks of the host it runs on. The machine calls it only where a real PC
// would have made the user wait or see. Each frontend implements every method.
class Host {
public:
    virtual ~Host() = default;
    // Blocks until at least one keystroke is in machine.keyboard, showing the screen first.
    // Throws ProgramExit when no keystroke can ever come (window closed, script used up).
    virtual void waitForKey(Machine& machine) = 0;
    // A non-waiting keyboard read is about to happen: pump events and push any keystroke
    // typed by now into machine.keyboard. Never blocks.
    virtual void pollKeys(Machine& machine) = 0;
    // Sounds a tone and returns once it has sounded (at once on a host without sound).
    virtual void tone(Machine& machine, Tone tone) = 0;
    // The machine has drawn something the user should see; the host may skip presents that
    // come too fast to be seen.
    virtual void present(Machine& machine) = 0;
};

}  // namespace dji
