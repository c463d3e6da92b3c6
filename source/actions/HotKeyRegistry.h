#pragma once

#include "actions/HotKeyListener.h"

#include <juce_events/juce_events.h>

#include <atomic>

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

/** The name of hotkey id 1-7 for `korvana --action` and the desktop's global
    shortcuts ("toggle-sleep", "left-steering", ...); empty for any other id. */
juce::String getHotKeyActionName(int id);

/** The hotkey id of an action name, or 0. */
int getHotKeyIdForActionName(const juce::String& name);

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
class PortalGlobalShortcuts;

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

    /** From now on the hotkeys are the desktop's global shortcuts (a Wayland
        desktop, where a key grab sees only keys typed into X11 windows): all seven
        functions are offered to the desktop with their stored keys as the preferred
        ones, and the desktop's presses are delivered like grabbed keys. Grabs
        already made are released. */
    void useDesktopShortcuts(std::unique_ptr<PortalGlobalShortcuts> shortcuts);
    bool usesDesktopShortcuts() const noexcept { return desktopShortcuts != nullptr; }

    /** Delivers the hotkey whose action name this is (any thread). */
    void deliverAction(const juce::String& actionName);

    /** The preferred trigger of a registered hotkey in the shortcuts notation
        ("CTRL+SHIFT+F5"), empty when unknown. */
    juce::String getPreferredTrigger(int id) const;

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
    void scheduleDesktopBinding();
    void bindDesktopShortcuts();
    juce::String keysymName(int keycode) const;

    HotKeyListener& listener;
    juce::CriticalSection lock;
    std::map<int, Registration> registered;
    std::unique_ptr<Connection> connection;
    std::unique_ptr<PortalGlobalShortcuts> desktopShortcuts;
    bool bindingScheduled = false;
    std::atomic<bool> deliveringActions{false};

    JUCE_DECLARE_NON_COPYABLE(HotKeyRegistry)
};

} // namespace korvana
