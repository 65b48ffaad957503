#pragma once
#include "pc/speaker.h"

namespace dji {

class Machine;

// What the virtual PC asks of the host it runs on. The machine calls it only where a real PC
// would have made the user wait or see. Each frontend implements every method.
class Host {
public:
    virtual ~Host() = default;
    // Blocks until the user has done something, showing the screen first: a keystroke in
    // machine.keyboard or, from a host with a pointer, a click in machine.pointer
    // (machine.inputPending()). Each goes into its own queue, in the order the user made them.
    // Throws ProgramExit when no input can ever come (window closed, script used up).
    virtual void waitForKey(Machine& machine) = 0;
    // A non-waiting keyboard read is about to happen: pump events and push any keystroke
    // typed (or click made) by now into its queue. Never blocks.
    virtual void pollKeys(Machine& machine) = 0;
    // Sounds a tone and returns once it has sounded (at once on a host without sound).
    virtual void tone(Machine& machine, Tone tone) = 0;
    // The machine has drawn something the user should see; the host may skip presents that
    // come too fast to be seen.
    virtual void present(Machine& machine) = 0;
};

}  // namespace dji
