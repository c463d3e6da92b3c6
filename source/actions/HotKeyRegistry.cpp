/*
 * Registers the seven global hotkeys in one of two ways: as key grabs on the X root window through
 * the registry's own xcb connection, or, once a desktop shortcuts object is handed over, as
 * shortcuts offered to the desktop. A reader thread waits on the connection and a wake pipe. It
 * drops auto-repeated presses, matches each press against the registrations and posts a message,
 * and handleMessage then calls the listener on the message thread. The registrations map is shared
 * with that thread under lock. Shortcut changes post one binding message per batch.
 */
#include "actions/HotKeyRegistry.h"

#include "actions/platform/PortalGlobalShortcuts.h"

#include <X11/Xlib.h>
#include <xcb/xcb.h>

#include <atomic>
#include <cstdlib>
#include <poll.h>
#include <pthread.h>
#include <thread>
#include <unistd.h>

namespace korvana
{
namespace
{
struct HotKeyInfo
{
    const char* name;
    const char* preferenceKey;
    const char* actionName;
};

// Entry id - 1 belongs to hotkey id; names, preference keys and action names are all looked up by
// this order.
constexpr HotKeyInfo hotKeys[] = {
    {NEEDS_TRANS("Toggle Actions Active"), "hotKeyToggleActionsActive", "toggle-sleep"},
    {NEEDS_TRANS("Activate Left Steering Mode"), "hotKeyActivateLeftSteeringMode", "left-steering"},
    {NEEDS_TRANS("Activate Left Trigger Mode"), "hotKeyActivateLeftTriggerMode", "left-trigger"},
    {NEEDS_TRANS("Toggle Left Mode"), "hotKeyToggleLeftMode", "toggle-left"},
    {NEEDS_TRANS("Activate Right Steering Mode"), "hotKeyActivateRightSteeringMode",
     "right-steering"},
    {NEEDS_TRANS("Activate Right Trigger Mode"), "hotKeyActivateRightTriggerMode", "right-trigger"},
    {NEEDS_TRANS("Toggle Right Mode"), "hotKeyToggleRightMode", "toggle-right"},
};

bool isKnownId(int id)
{
    // Guards every table lookup below, each of which reads entry id - 1.
    return id >= HotKeyRegistry::firstId && id <= HotKeyRegistry::lastId;
}

// Caps Lock and Num Lock are left out, so a press matches its registration whichever of them is
// on.
constexpr uint16_t relevantModifiers =
    XCB_MOD_MASK_SHIFT | XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_1 | XCB_MOD_MASK_4;

/** juce::ModifierKeys flags to an X modifier mask: command is Super (Mod4). */
uint16_t xModifiersFor(int modifiers)
{
    uint16_t mask = 0;
    // Bit 1 is Shift, 2 Control, 4 Alt as Mod1 and 8 command as Mod4; for example, 3 gives Shift
    // and Control.
    if ((modifiers & 1) != 0)
        mask |= XCB_MOD_MASK_SHIFT;
    if ((modifiers & 2) != 0)
        mask |= XCB_MOD_MASK_CONTROL;
    if ((modifiers & 4) != 0)
        mask |= XCB_MOD_MASK_1;
    if ((modifiers & 8) != 0)
        mask |= XCB_MOD_MASK_4;
    return mask;
}

class HotKeyMessage : public juce::Message
{
public:
    explicit HotKeyMessage(int idToDeliver)
        : id(idToDeliver)
    {
    }
    const int id;
};

/** Asks the registry to offer its shortcuts to the desktop, once per batch of changes. */
class BindMessage : public juce::Message
{
};
} // namespace

juce::String getHotKeyName(int id)
{
    return isKnownId(id) ? juce::translate(hotKeys[id - 1].name) : juce::String();
}

juce::String getHotKeyPreferenceKey(int id)
{
    return isKnownId(id) ? juce::String(hotKeys[id - 1].preferenceKey) : juce::String();
}

juce::String getHotKeyActionName(int id)
{
    return isKnownId(id) ? juce::String(hotKeys[id - 1].actionName) : juce::String();
}

int getHotKeyIdForActionName(const juce::String& name)
{
    for (int id = HotKeyRegistry::firstId; id <= HotKeyRegistry::lastId; ++id)
        if (name == hotKeys[id - 1].actionName)
            return id;
    // 0 for a name not in the table.
    return 0;
}

juce::String StoredHotKey::toString() const
{
    // Three integers separated by spaces, the form parse reads back.
    return juce::String::formatted("%d %d %d", keyCode, nativeCode, modifiers);
}

std::optional<StoredHotKey> StoredHotKey::parse(const juce::String& stored)
{
    auto tokens = juce::StringArray::fromTokens(stored, " \t\r\n", "");
    tokens.removeEmptyStrings();
    // Exactly three tokens or no value at all: "38 46" gives nothing. A token that is not a number
    // reads as 0 through getIntValue.
    if (tokens.size() != 3)
        return std::nullopt;
    return StoredHotKey{tokens[0].getIntValue(), tokens[1].getIntValue(), tokens[2].getIntValue()};
}

/** The registry's own connection to the X server and the thread that reads it.
    xcb connections may be used from several threads at once. */
struct HotKeyRegistry::Connection
{
    xcb_connection_t* xcb = nullptr;
    xcb_window_t root = 0;
    uint8_t minKeycode = 8;
    uint8_t maxKeycode = 255;
    // Used until findNumLockMask finds the modifier that carries Num Lock on this server.
    uint16_t numLockMask = XCB_MOD_MASK_2;
    // The reader thread polls the read end; wake writes one byte to the write end.
    int wakePipe[2] = {-1, -1};
    std::atomic<bool> delivering{false};
    std::thread thread;

    ~Connection()
    {
        if (xcb != nullptr)
            xcb_disconnect(xcb);
        for (auto fd : wakePipe)
            if (fd >= 0)
                close(fd);
    }

    // 'q' ends the reader thread; any other byte only makes its poll return so that queued events
    // get read.
    void wake(char what) { [[maybe_unused]] const auto written = write(wakePipe[1], &what, 1); }

    /** The modifier that Num Lock sets, from the server's modifier map. */
    void findNumLockMask()
    {
        constexpr uint32_t numLockKeysym = 0xff7f;
        // Fits a byte even for the widest range, 8 to 255, which is 248 keycodes.
        const auto count = (uint8_t)(maxKeycode - minKeycode + 1);
        auto* keymap = xcb_get_keyboard_mapping_reply(
            xcb, xcb_get_keyboard_mapping(xcb, minKeycode, count), nullptr);
        auto* modmap = xcb_get_modifier_mapping_reply(xcb, xcb_get_modifier_mapping(xcb), nullptr);

        if (keymap != nullptr && modmap != nullptr)
        {
            const auto* syms = xcb_get_keyboard_mapping_keysyms(keymap);
            const int width = keymap->keysyms_per_keycode;
            const auto* codes = xcb_get_modifier_mapping_keycodes(modmap);
            const int perModifier = modmap->keycodes_per_modifier;

            // The modifier map lists perModifier keycodes for each of the eight modifiers in X's
            // order. A keycode whose keysym row holds Num Lock sets that modifier's bit; found in
            // row 4, for example, the mask becomes 1 << 4, Mod2.
            for (int modifier = 0; modifier < 8; ++modifier)
                for (int k = 0; k < perModifier; ++k)
                {
                    const auto code = codes[modifier * perModifier + k];
                    if (code < minKeycode || code > maxKeycode)
                        continue;
                    for (int column = 0; column < width; ++column)
                        if (syms[(code - minKeycode) * width + column] == numLockKeysym)
                            numLockMask = (uint16_t)(1u << modifier);
                }
        }
        // Freeing a null reply does nothing, so a failed request also ends here.
        free(keymap);
        free(modmap);
    }

    /** The four variants of a combination: as is, with Caps Lock, with Num Lock, with both. */
    uint16_t variant(uint16_t mask, int index) const
    {
        // Index 0 to 3 picks the variant: bit 0 adds Caps Lock and bit 1 the Num Lock modifier, so
        // index 3 has both.
        if ((index & 1) != 0)
            mask |= XCB_MOD_MASK_LOCK;
        if ((index & 2) != 0)
            mask |= numLockMask;
        return mask;
    }
};

HotKeyRegistry::HotKeyRegistry(HotKeyListener& l, const char* displayName)
    : listener(l)
{
    auto c = std::make_unique<Connection>();
    int screenNumber = 0;
    c->xcb = xcb_connect(displayName, &screenNumber);
    // Any failure leaves connection null, so hasDisplay is false and every grab is skipped. The
    // local c frees what was made.
    if (c->xcb == nullptr || xcb_connection_has_error(c->xcb) != 0 || pipe(c->wakePipe) != 0)
        return;

    const auto* setup = xcb_get_setup(c->xcb);
    auto screens = xcb_setup_roots_iterator(setup);
    // Walks to the screen that xcb_connect named; too few screens also ends without a connection.
    for (int i = 0; i < screenNumber && screens.rem > 0; ++i)
        xcb_screen_next(&screens);
    if (screens.rem == 0)
        return;

    c->root = screens.data->root;
    c->minKeycode = setup->min_keycode;
    c->maxKeycode = setup->max_keycode;
    c->findNumLockMask();

    // Stored before the thread starts, because the thread reads connection.
    connection = std::move(c);
    connection->thread = std::thread(
        [this]
        {
            pthread_setname_np(pthread_self(), "HotKey Listener");
            auto& conn = *connection;
            std::pair<xcb_keycode_t, xcb_timestamp_t> lastRelease{0, 0};
            pollfd fds[2] = {{xcb_get_file_descriptor(conn.xcb), POLLIN, 0},
                             {conn.wakePipe[0], POLLIN, 0}};
            for (;;)
            {
                while (auto* event = xcb_poll_for_event(conn.xcb))
                {
                    // The top bit marks events sent by another client; masking it off treats them
                    // like the server's own.
                    const auto type = event->response_type & 0x7f;
                    const auto* key = reinterpret_cast<xcb_key_press_event_t*>(event);
                    if (type == XCB_KEY_RELEASE)
                    {
                        lastRelease = {key->detail, key->time};
                    }
                    else if (type == XCB_KEY_PRESS)
                    {
                        // Auto-repeat sends a release and a press with the same time
                        // while the key stays down; a hotkey fires once per press.
                        const bool repeat =
                            lastRelease.first == key->detail && lastRelease.second == key->time;
                        if (!repeat)
                            deliver(key->detail, key->state);
                    }
                    free(event);
                }
                // A broken connection ends the thread. The destructor's wake and join still work,
                // because the pipe stays open.
                if (xcb_connection_has_error(conn.xcb) != 0)
                    return;

                // Events that another thread's request read from the socket wait in
                // the queue unseen by poll(): every such request ends with a wake.
                if (poll(fds, 2, -1) > 0 && (fds[1].revents & POLLIN) != 0)
                {
                    char what = 0;
                    if (read(conn.wakePipe[0], &what, 1) == 1 && what == 'q')
                        return;
                }
            }
        });
}

HotKeyRegistry::~HotKeyRegistry()
{
    // Cleared first, so that unregistering below posts no binding message.
    desktopShortcuts = nullptr;
    if (connection == nullptr)
        return;

    // The reader is stopped and joined before the ungrabs below, so nothing else reads the
    // connection while they run.
    connection->wake('q');
    connection->thread.join();

    for (int id = firstId; id <= lastId; ++id)
        unregisterHotKey(id);
    // Sends the queued ungrab requests before the connection is closed with the registry.
    if (connection->xcb != nullptr)
        xcb_flush(connection->xcb);
}

void HotKeyRegistry::installHandler()
{
    // Until this is called, both X presses and desktop actions are dropped.
    deliveringActions = true;
    if (connection != nullptr)
        connection->delivering = true;
}

bool HotKeyRegistry::hasDisplay() const
{
    return connection != nullptr;
}

void HotKeyRegistry::registerHotKey(int id, int nativeCode, int modifiers)
{
    if (id == 0)
        return;

    // Releases this id's old grabs first, so a changed key does not leave the previous one
    // grabbed.
    unregisterHotKey(id);

    Registration registration;
    registration.keycode = nativeCode;
    registration.modifierMask = xModifiersFor(modifiers);

    // With desktop shortcuts in use, or a keycode outside the server's range, the registration is
    // kept with no granted variants; it then only supplies the preferred trigger.
    const bool validKey = connection != nullptr && desktopShortcuts == nullptr &&
                          nativeCode >= connection->minKeycode &&
                          nativeCode <= connection->maxKeycode;
    if (validKey)
    {
        auto& c = *connection;
        xcb_void_cookie_t cookies[4];
        // All four grab requests go out before the first check, so their answers come back
        // together instead of one round trip each.
        for (int i = 0; i < 4; ++i)
            cookies[i] = xcb_grab_key_checked(
                c.xcb, 1, c.root, c.variant((uint16_t)registration.modifierMask, i),
                (xcb_keycode_t)nativeCode, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC);

        // A refused variant (another client holds it) is simply not ours to release later.
        for (unsigned i = 0; i < 4; ++i)
        {
            if (auto* error = xcb_request_check(c.xcb, cookies[i]))
                free(error);
            else
                registration.grantedVariants |= 1u << i;
        }
        // The checks may have read events into the queue; the wake makes the reader look at them.
        c.wake('w');
    }

    {
        const juce::ScopedLock sl(lock);
        // Stored whether or not any grab was granted; isGrabbed tells the two apart.
        registered[id] = registration;
    }
    scheduleDesktopBinding();
}

void HotKeyRegistry::unregisterHotKey(int id)
{
    const juce::ScopedLock sl(lock);
    const auto it = registered.find(id);
    if (it == registered.end())
        return;

    if (connection != nullptr)
    {
        // Only variants the server granted are ungrabbed, so grabs held by other clients are left
        // alone.
        for (int i = 0; i < 4; ++i)
            if ((it->second.grantedVariants & (1u << i)) != 0)
                xcb_ungrab_key(connection->xcb, (xcb_keycode_t)it->second.keycode, connection->root,
                               connection->variant((uint16_t)it->second.modifierMask, i));
        xcb_flush(connection->xcb);
        connection->wake('w');
    }
    registered.erase(it);
    scheduleDesktopBinding();
}

void HotKeyRegistry::loadHotKey(int id, const juce::String& stored)
{
    // A stored value that does not parse, an empty one included, removes the hotkey.
    if (const auto hotKey = StoredHotKey::parse(stored))
        registerHotKey(id, hotKey->nativeCode, hotKey->modifiers);
    else
        unregisterHotKey(id);
}

void HotKeyRegistry::loadHotKeys(const juce::PropertySet& preferences)
{
    // A missing preference reads as empty, which unregisters that id.
    for (int id = firstId; id <= lastId; ++id)
        loadHotKey(id, preferences.getValue(getHotKeyPreferenceKey(id), {}));
}

bool HotKeyRegistry::isGrabbed(int id) const
{
    const juce::ScopedLock sl(lock);
    const auto it = registered.find(id);
    return it != registered.end() && it->second.grantedVariants != 0;
}

bool HotKeyRegistry::isRegistered(int id) const
{
    const juce::ScopedLock sl(lock);
    return registered.count(id) != 0;
}

void HotKeyRegistry::deliver(int keycode, int state)
{
    // Runs on the reader thread.
    if (connection == nullptr || !connection->delivering)
        return;

    int id = 0;
    {
        const juce::ScopedLock sl(lock);
        for (const auto& [candidate, registration] : registered)
        {
            // Compared after Lock and Num Lock are masked off: a press with Shift, Caps Lock and
            // Num Lock matches a Shift registration. A registration with no grant never matches,
            // and the lowest matching id wins.
            if (registration.grantedVariants != 0 && registration.keycode == keycode &&
                registration.modifierMask == (state & relevantModifiers))
            {
                id = candidate;
                break;
            }
        }
    }

    // Posted rather than called, so the listener runs on the message thread.
    if (id != 0)
        postMessage(new HotKeyMessage(id));
}

void HotKeyRegistry::useDesktopShortcuts(std::unique_ptr<PortalGlobalShortcuts> shortcuts)
{
    // The registrations stay (they hold the preferred keys); their grabs go.
    {
        const juce::ScopedLock sl(lock);
        if (connection != nullptr)
        {
            // Ungrabbed but kept with no grants, so isGrabbed turns false while
            // getPreferredTrigger can still name the key.
            for (auto& [id, registration] : registered)
            {
                for (int i = 0; i < 4; ++i)
                    if ((registration.grantedVariants & (1u << i)) != 0)
                        xcb_ungrab_key(connection->xcb, (xcb_keycode_t)registration.keycode,
                                       connection->root,
                                       connection->variant((uint16_t)registration.modifierMask, i));
                registration.grantedVariants = 0;
            }
            xcb_flush(connection->xcb);
            connection->wake('w');
        }
    }
    desktopShortcuts = std::move(shortcuts);
    scheduleDesktopBinding();
}

void HotKeyRegistry::scheduleDesktopBinding()
{
    // Coalesces changes: loading all seven hotkeys posts one message, and bindDesktopShortcuts
    // clears the flag again.
    if (desktopShortcuts == nullptr || bindingScheduled)
        return;
    bindingScheduled = true;
    postMessage(new BindMessage());
}

juce::String HotKeyRegistry::keysymName(int keycode) const
{
    if (connection == nullptr || keycode < connection->minKeycode ||
        keycode > connection->maxKeycode)
        return {};
    // A one-keycode mapping request; it blocks until the reply comes.
    auto* keymap = xcb_get_keyboard_mapping_reply(
        connection->xcb, xcb_get_keyboard_mapping(connection->xcb, (xcb_keycode_t)keycode, 1),
        nullptr);
    connection->wake('w'); // the reply may have brought events along
    juce::String name;
    if (keymap != nullptr && keymap->keysyms_per_keycode > 0)
        if (const char* text = XKeysymToString(xcb_get_keyboard_mapping_keysyms(keymap)[0]))
            name = text;
    free(keymap);
    return name;
}

juce::String HotKeyRegistry::getPreferredTrigger(int id) const
{
    Registration registration;
    {
        const juce::ScopedLock sl(lock);
        const auto it = registered.find(id);
        if (it == registered.end())
            return {};
        registration = it->second;
    }
    const auto key = keysymName(registration.keycode);
    if (key.isEmpty())
        return {};

    // The parts follow a fixed order; for example, Control and Shift on a keycode named F5 give
    // CTRL+SHIFT+F5.
    juce::StringArray parts;
    if ((registration.modifierMask & XCB_MOD_MASK_CONTROL) != 0)
        parts.add("CTRL");
    if ((registration.modifierMask & XCB_MOD_MASK_1) != 0)
        parts.add("ALT");
    if ((registration.modifierMask & XCB_MOD_MASK_SHIFT) != 0)
        parts.add("SHIFT");
    if ((registration.modifierMask & XCB_MOD_MASK_4) != 0)
        parts.add("LOGO");
    parts.add(key);
    return parts.joinIntoString("+");
}

void HotKeyRegistry::bindDesktopShortcuts()
{
    // Cleared first, so a change made after this point schedules another message.
    bindingScheduled = false;
    if (desktopShortcuts == nullptr)
        return;
    // All seven functions, so that the user can give any of them a key in the
    // desktop's own settings.
    std::vector<PortalGlobalShortcuts::Shortcut> shortcuts;
    for (int id = firstId; id <= lastId; ++id)
        shortcuts.push_back({getHotKeyActionName(id), getHotKeyName(id), getPreferredTrigger(id)});
    desktopShortcuts->bind(std::move(shortcuts));
}

void HotKeyRegistry::deliverAction(const juce::String& actionName)
{
    // Desktop actions are dropped until installHandler has run, and unknown action names are
    // ignored.
    if (!deliveringActions)
        return;
    if (const auto id = getHotKeyIdForActionName(actionName); id != 0)
        postMessage(new HotKeyMessage(id));
}

void HotKeyRegistry::handleMessage(const juce::Message& message)
{
    // Runs on the message thread for both kinds of posted message; any other message is ignored.
    if (const auto* press = dynamic_cast<const HotKeyMessage*>(&message))
        listener.hotKeyPressed(press->id);
    else if (dynamic_cast<const BindMessage*>(&message) != nullptr)
        bindDesktopShortcuts();
}

} // namespace korvana
