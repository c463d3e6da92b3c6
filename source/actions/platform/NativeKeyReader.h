#pragma once

#include "actions/platform/CapturedKey.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace korvana
{

/** Reads the keyboard's key events from the window system while a key capture is
    possible, so that a key press that JUCE delivers can be completed with the
    platform's key number of the physical key (JUCE's KeyPress has no room for it).
    Message thread only. */
class NativeKeyReader
{
public:
    virtual ~NativeKeyReader() = default;

    /** Starts reading key events; calls nest. Starting from nothing forgets what was
        read before. */
    virtual void startReading() = 0;
    virtual void stopReading() = 0;
    virtual bool isReading() const = 0;

    /** Forgets the key presses read so far: the next complete() only looks at keys
        pressed after this call. */
    virtual void forgetEarlierKeys() = 0;

    /** The key press that JUCE is delivering now, completed: the keycode of the key
        event that produced it, and Super added to its modifiers (command bit) when it
        was held. The matched key press and those before it are used up. Without a
        matching key event the key comes back with nativeCode 0. */
    virtual CapturedKey complete(const juce::KeyPress& key) = 0;

    /** The reader of this process: raw X key events on a connection of its own, or
        a reader that finds nothing when there is no X display. Lives until JUCE shuts
        down. */
    static NativeKeyReader& getDefault();

    /** Reads while it exists. */
    class ScopedReading
    {
    public:
        explicit ScopedReading(NativeKeyReader& r)
            : reader(r)
        {
            reader.startReading();
        }
        ~ScopedReading() { reader.stopReading(); }

    private:
        NativeKeyReader& reader;
        JUCE_DECLARE_NON_COPYABLE(ScopedReading)
    };
};

} // namespace korvana
