#pragma once

#include "actions/platform/NativeKeyReader.h"

#include <memory>

namespace korvana
{

/** NativeKeyReader for X11. While it reads, it receives XInput2 raw key events of
    every master keyboard on a display connection of its own (raw events report the
    keycode of the key whatever window has the focus, and come from the same server
    event as the key event JUCE gets). Completing a JUCE key press syncs with the
    server, so every raw event up to that key press has arrived, and takes the
    first key press read that is not a modifier key and whose key, by the keymap,
    can give JUCE's key code (that check only picks among the events; the keycode is
    the event's). Super is taken from the raw presses and releases of the Super keys,
    starting from the keyboard state when reading began.

    Keys synthesised through XTest count like any other: a key press test drives the
    capture with xdotool. Message thread only; without reading nothing is selected
    on the server. */
class X11KeyReader : public NativeKeyReader
{
public:
    /** nullptr when the display cannot be opened or lacks XInput 2.2. */
    static std::unique_ptr<X11KeyReader> open(const char* displayName = nullptr);
    ~X11KeyReader() override;

    void startReading() override;
    void stopReading() override;
    bool isReading() const override;
    void forgetEarlierKeys() override;
    CapturedKey complete(const juce::KeyPress& key) override;

    /** Whether the X key symbol gives this JUCE key press on X11 (JUCE's own
        translation of key events: characters, keypad, cursor, function and editing
        keys). */
    static bool keysymGivesKey(unsigned long keysym, const juce::KeyPress& key);

private:
    struct Impl;
    explicit X11KeyReader(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl;
};

} // namespace korvana
