#pragma once

#include "actions/HotKeyListener.h"

#include <juce_events/juce_events.h>

#include <map>
#include <memory>
#include <optional>

namespace korvana
{

/** The display name ("Toggle Actions Active", ...) of hotkey id 1-7, translated;
    empty for any other id. */
juce::String getHotKeyName(int id);

/** The preference key ("hotKeyToggleActionsActive", ...) of hotkey id 1-7; empty for
    any other id. */
juce::String getHotKeyPreferenceKey(int id);

/** A hotkey as stored in the preferences: "%d %d %d" of the JUCE key code, the
    native key code and the modifier flags. */
struct StoredHotKey
{
    int keyCode = 0;
    int nativeCode = 0;
    int modifiers = 0;

    juce::String toString() const;

    /** Exactly three tokens separated by white space make a hotkey (non-digits read as
        0); anything else is no hotkey. */
    static std::optional<StoredHotKey> parse(const juce::String& stored);
};

/** System-wide hotkeys. On X11 each one is a passive key grab on the root window
    (XGrabKey) for the keycode and modifiers, also with Caps Lock and Num Lock on,
    made on a display connection of the registry's own; a thread named
    "Hot Key Listener" reads the presses and hands each to the listener's
    hotKeyPressed(id) on the message thread. A grab that the server refuses (another
    client holds the combination) is ignored: it never fires, and unregistering it
    ungrabs nothing. Without a display the registry registers nothing.

    registerHotKey, unregisterHotKey and loadHotKeys are called on the message thread. */
class HotKeyRegistry : private juce::MessageListener
{
public:
    static constexpr int firstId = 1;
    static constexpr int lastId = 7;

    explicit HotKeyRegistry(HotKeyListener& listener, const char* displayName = nullptr);
    ~HotKeyRegistry() override;

    /** Starts delivering presses (at the end of start-up). Safe to call twice. */
    void installHandler();

    /** Nothing for id 0; otherwise replaces the registration of id. nativeCode is the
        X11 keycode; modifiers are juce::ModifierKeys flags (shift, control, alt,
        command = Super). */
    void registerHotKey(int id, int nativeCode, int modifiers);
    void unregisterHotKey(int id);

    /** Loads one hotkey from its stored form: three tokens register it, anything else
        unregisters it. */
    void loadHotKey(int id, const juce::String& stored);

    /** Loads all seven from the preferences (missing keys unregister). */
    void loadHotKeys(const juce::PropertySet& preferences);

    /** Whether id holds a grab that the server accepted (tests). */
    bool isGrabbed(int id) const;
    bool isRegistered(int id) const;
    bool hasDisplay() const;

private:
    struct Connection;
    struct Registration
    {
        int keycode = 0;
        int modifierMask = 0;
        unsigned grantedVariants = 0; // bit i: variant i was granted by the server
    };

    void handleMessage(const juce::Message& message) override;
    void deliver(int keycode, int state);

    HotKeyListener& listener;
    juce::CriticalSection lock;
    std::map<int, Registration> registered;
    std::unique_ptr<Connection> connection;

    JUCE_DECLARE_NON_COPYABLE(HotKeyRegistry)
};

} // namespace korvana
