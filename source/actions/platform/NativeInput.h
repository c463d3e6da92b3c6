#pragma once

#include "actions/platform/EventPoster.h"

#include <array>

namespace korvana
{

/** The executor's whole input vocabulary: keys, caps lock, modifiers, media and
    system keys, system operations, and the mouse with its button semantics (which
    buttons are held, where a momentary click pinned the pointer, dragging, and
    clamping the pointer to the display).

    Modifier sets are juce::ModifierKeys flag words of which only the keyboard bits
    count (shift 1, control 2, alt 4, command 8). Buttons are 0 left, 1 right,
    2 middle; other indices are ignored.

    Used from the gesture dispatch thread only, except makeWindowTopmost (message
    thread). Destruction releases everything still held. */
class NativeInput
{
public:
    /** Uses the window system's platform layer (X11), or one that posts nothing
        when there is no display. */
    NativeInput();
    explicit NativeInput(std::unique_ptr<InputPlatform> platform);
    ~NativeInput();

    void keyDown(int nativeCode, int modifiers);
    void keyUp(int nativeCode);
    void capsLockDown(int modifiers);
    void capsLockUp();
    void modifiersDown(int modifiers);
    void modifiersUp(int modifiers);

    /** Media index: 0 play, 1 stop (posts nothing), 2 rewind, 3 fast forward, 4 mute,
        5 volume down, 6 volume up, anything else play. */
    void mediaKeyDown(int index);
    void mediaKeyUp(int index);

    /** Numbers up to 99 are system-defined key types; 100-104 are desktop overviews
        (down only; on X11 only 102, "Show Desktop", has an equivalent); others nothing. */
    void systemKeyDown(int number);
    void systemKeyUp(int number);

    int runSystemAction(int index);

    void pressButton(int button, int modifiers, bool holdGesture);
    void releaseButton(int button, int modifiers);
    void doubleClick(int modifiers);
    void scroll(int modifiers, int vertical, int horizontal);
    void movePointer(int deltaX, int deltaY);

    void makeWindowTopmost(void* nativeView);

    /** The key type posted for a media index (-1 for none). */
    static int mediaKeyType(int index);

    bool isButtonHeld(int button) const;
    juce::Point<int> getPressPosition(int button) const;
    EventPoster& getPoster() noexcept { return poster; }

private:
    static bool isValidButton(int button) noexcept { return button >= 0 && button <= 2; }

    std::array<bool, 3> buttonHeld{};
    std::array<juce::Point<int>, 3> pressPosition;
    EventPoster poster;

    JUCE_DECLARE_NON_COPYABLE(NativeInput)
};

} // namespace korvana
