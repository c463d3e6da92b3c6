#pragma once

// Xlib's own names for its types, so that this header needs none of Xlib's.
struct _XDisplay;
union _XEvent;
struct _xEvent;

namespace korvana
{

/** Puts a converter of our own before JUCE reads the events of one type from its X
    connection (Xlib's event-conversion hook), where an event can be looked at and
    dropped. A converter calls the one it replaced first and returns false (0) to
    drop the event; it runs inside Xlib, on the thread reading the connection (the
    message thread), and must make no request to the X server. */
class JuceEventConversion
{
public:
    using Converter = int (*)(_XDisplay*, _XEvent*, _xEvent*);

    /** Installs ours for the event type; returns the converter it replaced (Xlib's
        own when there was none), or null when JUCE has no X connection. Message
        thread. */
    static Converter hook(int eventType, Converter ours);
};

} // namespace korvana
