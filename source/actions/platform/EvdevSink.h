#pragma once

namespace korvana
{

/** Where input in the kernel's terms goes: key codes and buttons of
    linux/input-event-codes.h, relative pointer steps and scrolling. The desktop
    portal's remote desktop session and a uinput device take input this way.
    Called from the gesture dispatch thread. */
class EvdevSink
{
public:
    virtual ~EvdevSink() = default;

    virtual void key(int evdevKey, bool down) = 0;
    /** BTN_LEFT, BTN_RIGHT, BTN_MIDDLE. */
    virtual void button(int evdevButton, bool down) = 0;
    /** A relative pointer step in pixels (x right, y down). */
    virtual void motion(int deltaX, int deltaY) = 0;
    /** Scrolling in the kernel's sense: positive vertical scrolls down, positive
        horizontal to the right. The pixels are the smooth motion; the clicks are
        the whole wheel detents that the motion completed (carried over between
        calls), for readers that only count detents. */
    virtual void scroll(int verticalPixels, int horizontalPixels, int verticalClicks,
                        int horizontalClicks) = 0;
};

} // namespace korvana
