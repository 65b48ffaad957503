#pragma once
#include <cstddef>
#include <utility>
#include <vector>

#include "host/key_script.h"
#include "pc/host.h"

namespace dji {

// A host that types a key script and shows nothing: the input of the headless frontend, and
// the host the in-process tests run the program on. It needs neither a display nor libpng.
class ScriptedHost : public Host {
public:
    explicit ScriptedHost(std::vector<ScriptKey> keys) : keys_(std::move(keys)) {}

    // Gives the next keystroke of the script. A keystroke marked {Poll N} that no
    // non-waiting read has taken yet is given too: it was typed ahead and the program is now
    // waiting. Throws ProgramExit when the script is used up.
    void waitForKey(Machine& machine) override;
    // Counts the non-waiting reads since the previous keystroke was taken and gives the next
    // keystroke at the N-th read when it is marked {Poll N}; a plain keystroke stays for a
    // waiting read.
    void pollKeys(Machine& machine) override;
    // Nothing is heard; the machine's speaker has recorded the tone.
    void tone(Machine& machine, Tone tone) override;
    // Nothing is shown.
    void present(Machine& machine) override;

    // Keystrokes of the script given to the machine so far.
    size_t keysTaken() const { return next_; }
    bool scriptUsedUp() const { return next_ == keys_.size(); }

private:
    void give(Machine& machine);

    std::vector<ScriptKey> keys_;
    size_t next_ = 0;
    int pollsSinceTaken_ = 0;
};

}  // namespace dji
