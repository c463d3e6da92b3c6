#pragma once

#include "actions/platform/NativeInput.h"
#include "document/GestureConfig.h"

#include <set>
#include <vector>

namespace korvana
{

/** What the executor holds down (the keys of bindings, mouse buttons, volume keys
    that repeat), in the order it was pressed, and the way each is let go, so that
    everything held can be released in reverse order of pressing. The input may be
    null: then only the bookkeeping is done. Not locked: the executor calls it under
    its execution lock. */
class HeldInputs
{
public:
    explicit HeldInputs(NativeInput* input);

    bool isEmpty() const noexcept { return held.empty(); }

    /** Presses the key of a held-key or modifiers-only binding with the keyboard
        modifiers all, unless the same binding is held already. */
    void pressBinding(const GestureConfig& config, int all);
    /** Forgets the binding and lets go of its key (also when it was not held). */
    void releaseBinding(const GestureConfig& config);
    /** The bindings of code held now that differ from current: edited while their
        gesture was held. */
    std::vector<GestureConfig> outdatedBindings(const GestureConfig& current,
                                                GestureCode code) const;

    /** Presses a mouse button (hold: it stays down until released). The modifiers
        it went down with are kept for its release. */
    void pressButton(int button, int all, bool hold);
    /** Lets go of a button with the modifiers it was pressed with, or all when it
        was not held. */
    void releaseButton(int button, int all);

    /** Presses a volume key once more; it is held until releaseVolumeKey. */
    void pressVolumeKey(int mediaIndex);
    void releaseVolumeKey(int mediaIndex);

    /** Lets go of everything, in reverse order of pressing. */
    void releaseAll();

private:
    /** One thing held down, in the order it was pressed. */
    struct Held
    {
        enum class Kind
        {
            binding, // a binding in activeConfigs
            button,  // a mouse button pressed for a click binding
            volume   // a volume key whose key-down repeats until its release
        };

        Kind kind = Kind::binding;
        GestureConfig config;
        int button = 0;
        int modifiers = 0; // the modifiers a button was pressed with
        int mediaIndex = 0;
    };

    void keyDown(const GestureConfig& config, int all);
    void keyUp(const GestureConfig& config);

    NativeInput* input;
    std::set<GestureConfig> activeConfigs;
    std::vector<Held> held;
};

} // namespace korvana
