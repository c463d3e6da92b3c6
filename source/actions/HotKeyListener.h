#pragma once

namespace korvana
{

/** Receives the presses of the global hotkeys, on the message thread. */
class HotKeyListener
{
public:
    virtual ~HotKeyListener() = default;
    virtual void hotKeyPressed(int id) = 0;
};

} // namespace korvana
