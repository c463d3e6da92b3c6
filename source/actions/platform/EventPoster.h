#pragma once

#include "actions/platform/InputPlatform.h"

#include <array>
#include <memory>
#include <vector>

namespace korvana
{

/** Creates and posts single input events through an InputPlatform.

    On X11 a modifier is a key that is really down, not a flag on an event, so the
    poster presses the modifier keys that a key or click asks for and lets them up
    afterwards. Each modifier has a holder count: a modifier stays down while any key,
    click or modifiers-only binding holds it, and a modifier that the user physically
    holds is neither pressed nor released by us.

    Everything the poster holds down (keys, modifiers, caps lock, buttons, media and
    system keys) is released
    when it is destroyed, in reverse order of pressing, so that nothing stays down in
    the window system after the program has gone.

    Used from one thread only (the gesture dispatch thread). */
class EventPoster
{
public:
    /** Mouse event types; the numbers are the ones of the original event model. */
    enum MouseEventType
    {
        leftMouseDown = 1,
        leftMouseUp = 2,
        rightMouseDown = 3,
        rightMouseUp = 4,
        mouseMoved = 5,
        leftMouseDragged = 6,
        rightMouseDragged = 7,
        otherMouseDown = 25,
        otherMouseUp = 26,
        otherMouseDragged = 27
    };

    /** The four keyboard modifier bits of juce::ModifierKeys that count. */
    static constexpr int keyboardModifierMask = 1 | 2 | 4 | 8;

    explicit EventPoster(std::unique_ptr<InputPlatform> platform);
    ~EventPoster();

    juce::Point<double> currentPointerLocation();

    /** The requested modifiers merged with the ones the user physically holds;
        only the four keyboard bits are ever set. */
    int flagsFor(int modifiers);

    /** A key-down presses the requested modifiers first (those not already held);
        the matching key-up comes before the modifiers that were pressed for it. */
    void postKey(int nativeCode, bool down, int modifiers);

    /** Modifier key-downs or key-ups in the order shift, control, alt, command,
        counted per holder. An empty set posts nothing. */
    void postModifierKeys(int modifiers, bool down);

    /** One mouse event. The modifiers were pressed by the caller (postModifierKeys). */
    void postMouse(int type, int x, int y, int button, int deltaX, int deltaY, int modifiers);

    /** Motion by a delta from wherever the pointer is, dragging dragButton (-1 for
        none), when the platform can post it so; false (nothing posted) otherwise. */
    bool postRelativeMotion(int deltaX, int deltaY, int dragButton);

    /** Four left-button events at the pointer: down, up, down, up. */
    void postDoubleClick(int modifiers);

    /** Wheel motion in pixels (vertical, horizontal). */
    void postScroll(int modifiers, int vertical, int horizontal);

    void postSystemDefinedKey(int keyType, bool down);

    /** Lock 0, sleep 1, log out 2, restart 3, power off 4. Returns the command's exit
        code (0 success), or 0 without doing anything for any other index. */
    int runSystemAction(int index);

    /** The argument list that runSystemAction(index) runs; empty for unknown indices. */
    static juce::StringArray commandForSystemAction(int index);

    void toggleShowDesktop();
    void makeWindowTopmost(void* nativeHandle);

    int getCapsLockKeyCode();
    juce::Array<juce::Rectangle<int>> getDisplayAreas();

    int getClickNumber() const noexcept { return clickNumber; }
    void incrementClickNumber() noexcept { ++clickNumber; }

    /** The number of holders of a modifier bit (for tests). */
    int getModifierHolders(int modifierBit) const;

    InputPlatform& getPlatform() noexcept { return *platform; }

    /** Releases everything still held, newest first. Also run by the destructor. */
    void releaseEverything();

private:
    struct HeldInput
    {
        enum Kind
        {
            key,
            button,
            systemKey
        };
        Kind kind = key;
        int code = 0; // key code, button or system-defined key type
    };

    static int modifierIndex(int modifierBit);
    void acquireModifier(int modifierBit);
    void releaseModifier(int modifierBit);
    void noteHeld(HeldInput input);
    void forgetHeld(HeldInput input);

    std::unique_ptr<InputPlatform> platform;
    int clickNumber = 16384;

    std::array<int, 4> modifierHolders{};
    std::array<bool, 4> modifierPressedByUs{};
    std::vector<std::pair<int, int>> keyModifiers; // key code -> modifiers pressed for it
    std::vector<HeldInput> held;                   // in order of pressing

    JUCE_DECLARE_NON_COPYABLE(EventPoster)
};

} // namespace korvana
