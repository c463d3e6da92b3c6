#include "actions/platform/X11KeyReader.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XInput2.h>
#include <X11/keysym.h>

// X.h names core event types KeyPress and KeyRelease; here they mean JUCE's class.
#undef KeyPress
#undef KeyRelease

#include <deque>
#include <set>
#include <vector>

namespace korvana
{

namespace
{
/** JUCE marks cursor, editing and function keys with this bit on X11. */
constexpr int extendedKeyBit = 0x10000000;

/** The character JUCE reads from a key symbol (Latin-1 or Unicode symbols), or 0. */
juce::juce_wchar characterOf(KeySym sym)
{
    if (sym >= 0x20 && sym <= 0xff)
        return (juce::juce_wchar)sym;
    if ((sym & 0xff000000) == 0x01000000)
        return (juce::juce_wchar)(sym & 0x00ffffff);
    return 0;
}

/** The key code JUCE gives a key symbol that is not a character, or 0. */
int specialKeyCode(KeySym sym)
{
    switch (sym)
    {
    case XK_KP_Add:
        return '+';
    case XK_KP_Subtract:
        return '-';
    case XK_KP_Divide:
        return '/';
    case XK_KP_Multiply:
        return '*';
    case XK_KP_Decimal:
        return '.';
    case XK_KP_Separator:
        return ',';
    case XK_KP_Equal:
        return '=';
    case XK_KP_Space:
        return ' ';
    case XK_KP_Enter:
    case XK_Return:
        return XK_Return & 0xff;
    case XK_Tab:
    case XK_KP_Tab:
    case XK_ISO_Left_Tab:
        return XK_Tab & 0xff;
    case XK_Escape:
        return XK_Escape & 0xff;
    case XK_BackSpace:
        return XK_BackSpace & 0xff;
    case XK_KP_Insert:
    case XK_Insert:
        return (XK_Insert & 0xff) | extendedKeyBit;
    case XK_KP_Delete:
    case XK_Delete:
        return (XK_Delete & 0xff) | extendedKeyBit;
    case XK_KP_Left:
    case XK_Left:
        return (XK_Left & 0xff) | extendedKeyBit;
    case XK_KP_Right:
    case XK_Right:
        return (XK_Right & 0xff) | extendedKeyBit;
    case XK_KP_Up:
    case XK_Up:
        return (XK_Up & 0xff) | extendedKeyBit;
    case XK_KP_Down:
    case XK_Down:
        return (XK_Down & 0xff) | extendedKeyBit;
    case XK_KP_Home:
    case XK_Home:
        return (XK_Home & 0xff) | extendedKeyBit;
    case XK_KP_End:
    case XK_End:
        return (XK_End & 0xff) | extendedKeyBit;
    case XK_KP_Page_Up:
    case XK_Page_Up:
        return (XK_Page_Up & 0xff) | extendedKeyBit;
    case XK_KP_Page_Down:
    case XK_Page_Down:
        return (XK_Page_Down & 0xff) | extendedKeyBit;
    default:
        break;
    }
    if (sym >= XK_KP_0 && sym <= XK_KP_9)
        return (int)('0' + (sym - XK_KP_0));
    if (sym >= XK_F1 && sym <= XK_F35)
        return (int)(sym & 0xff) | extendedKeyBit;
    return 0;
}
} // namespace

bool X11KeyReader::keysymGivesKey(unsigned long keysym, const juce::KeyPress& key)
{
    const auto sym = (KeySym)keysym;
    if (sym == NoSymbol)
        return false;

    if (const auto special = specialKeyCode(sym); special != 0)
        return special == key.getKeyCode();

    const auto character = characterOf(sym);
    if (character == 0)
        return false;
    if (key.getTextCharacter() == character)
        return true;
    return juce::CharacterFunctions::toLowerCase(character) ==
           juce::CharacterFunctions::toLowerCase((juce::juce_wchar)key.getKeyCode());
}

struct X11KeyReader::Impl
{
    struct Press
    {
        int keycode = 0;
        bool superHeld = false;
    };

    Display* display = nullptr;
    int xiOpcode = 0;
    int readers = 0;
    int minKeycode = 8;
    int maxKeycode = 255;
    int symsPerKeycode = 0;
    std::vector<KeySym> keymap;  // symsPerKeycode entries per keycode from minKeycode
    std::set<int> modifierKeys;  // keycodes of the modifier map (shift, lock, ctrl, mod1-5)
    std::set<int> superKeys;     // keycodes that carry Super_L or Super_R
    std::set<int> superKeysDown; // as the raw events tell
    std::deque<Press> presses;   // non-modifier key presses read, oldest first
    static constexpr size_t maxPresses = 64;

    ~Impl()
    {
        if (display != nullptr)
            XCloseDisplay(display);
    }

    void readKeymap()
    {
        keymap.clear();
        modifierKeys.clear();
        superKeys.clear();
        XDisplayKeycodes(display, &minKeycode, &maxKeycode);
        auto* syms = XGetKeyboardMapping(display, (KeyCode)minKeycode, maxKeycode - minKeycode + 1,
                                         &symsPerKeycode);
        if (syms != nullptr)
        {
            keymap.assign(syms, syms + (maxKeycode - minKeycode + 1) * symsPerKeycode);
            XFree(syms);
        }

        for (int code = minKeycode; code <= maxKeycode; ++code)
            for (int column = 0; column < symsPerKeycode; ++column)
            {
                const auto sym = symAt(code, column);
                if (sym == XK_Super_L || sym == XK_Super_R)
                    superKeys.insert(code);
            }

        if (auto* map = XGetModifierMapping(display))
        {
            for (int i = 0; i < 8 * map->max_keypermod; ++i)
                if (map->modifiermap[i] != 0)
                    modifierKeys.insert(map->modifiermap[i]);
            XFreeModifiermap(map);
        }
        // Super can be left out of the modifier map; it is still no key to capture.
        modifierKeys.insert(superKeys.begin(), superKeys.end());
    }

    KeySym symAt(int keycode, int column) const
    {
        const auto index = (size_t)((keycode - minKeycode) * symsPerKeycode + column);
        return index < keymap.size() ? keymap[index] : NoSymbol;
    }

    bool keycodeGives(int keycode, const juce::KeyPress& key) const
    {
        for (int column = 0; column < symsPerKeycode; ++column)
            if (keysymGivesKey(symAt(keycode, column), key))
                return true;
        return false;
    }

    void select(bool on)
    {
        unsigned char bits[XIMaskLen(XI_LASTEVENT)] = {};
        XIEventMask mask;
        mask.deviceid = XIAllMasterDevices;
        mask.mask_len = sizeof(bits);
        mask.mask = bits;
        if (on)
        {
            XISetMask(bits, XI_RawKeyPress);
            XISetMask(bits, XI_RawKeyRelease);
        }
        XISelectEvents(display, DefaultRootWindow(display), &mask, 1);
    }

    void readHeldSuperKeys()
    {
        superKeysDown.clear();
        char keys[32] = {};
        XQueryKeymap(display, keys);
        for (const auto code : superKeys)
            if (code >= 0 && code < 256 && (keys[code / 8] & (1 << (code % 8))) != 0)
                superKeysDown.insert(code);
    }

    /** Takes in every event the server sent up to now. */
    void pump()
    {
        XSync(display, False);
        while (XPending(display) > 0)
        {
            XEvent event;
            XNextEvent(display, &event);
            if (event.type == MappingNotify)
            {
                XRefreshKeyboardMapping(&event.xmapping);
                readKeymap();
            }
            else if (event.type == GenericEvent && event.xcookie.extension == xiOpcode &&
                     XGetEventData(display, &event.xcookie))
            {
                if (readers > 0)
                    take(event.xcookie.evtype,
                         static_cast<const XIRawEvent*>(event.xcookie.data)->detail);
                XFreeEventData(display, &event.xcookie);
            }
        }
    }

    void take(int type, int keycode)
    {
        const bool down = type == XI_RawKeyPress;
        if (superKeys.count(keycode) != 0)
        {
            if (down)
                superKeysDown.insert(keycode);
            else
                superKeysDown.erase(keycode);
        }
        if (!down || modifierKeys.count(keycode) != 0)
            return;

        presses.push_back({keycode, !superKeysDown.empty()});
        if (presses.size() > maxPresses)
            presses.pop_front();
    }
};

std::unique_ptr<X11KeyReader> X11KeyReader::open(const char* displayName)
{
    auto impl = std::make_unique<Impl>();
    impl->display = XOpenDisplay(displayName);
    if (impl->display == nullptr)
        return {};

    int event = 0, error = 0;
    if (!XQueryExtension(impl->display, "XInputExtension", &impl->xiOpcode, &event, &error))
        return {};
    int major = 2, minor = 2;
    if (XIQueryVersion(impl->display, &major, &minor) != Success || major < 2 ||
        (major == 2 && minor < 2))
        return {};

    impl->readKeymap();
    return std::unique_ptr<X11KeyReader>(new X11KeyReader(std::move(impl)));
}

X11KeyReader::X11KeyReader(std::unique_ptr<Impl> i)
    : impl(std::move(i))
{
}

X11KeyReader::~X11KeyReader() = default;

void X11KeyReader::startReading()
{
    auto& d = *impl;
    if (d.readers++ > 0)
        return;

    d.select(true);
    d.pump();
    d.presses.clear();
    d.readHeldSuperKeys();
}

void X11KeyReader::stopReading()
{
    auto& d = *impl;
    if (d.readers == 0 || --d.readers > 0)
        return;

    d.select(false);
    d.readers = 0;
    d.pump(); // drops what was still on its way
    d.presses.clear();
    d.superKeysDown.clear();
}

bool X11KeyReader::isReading() const
{
    return impl->readers > 0;
}

void X11KeyReader::forgetEarlierKeys()
{
    if (impl->readers == 0)
        return;
    impl->pump();
    impl->presses.clear();
}

CapturedKey X11KeyReader::complete(const juce::KeyPress& key)
{
    auto& d = *impl;
    CapturedKey captured{key, 0};
    if (d.readers == 0)
        return captured;

    // JUCE is handling the core key event now, so the server has sent the raw event
    // of the same key press already: one round trip brings it in.
    d.pump();
    if (d.presses.empty())
        return captured;

    auto match = d.presses.begin();
    for (auto it = d.presses.begin(); it != d.presses.end(); ++it)
        if (d.keycodeGives(it->keycode, key))
        {
            match = it;
            break;
        }

    captured.nativeCode = (std::uint32_t)match->keycode;
    if (match->superHeld)
        captured.keyPress =
            juce::KeyPress(key.getKeyCode(), key.getModifiers().withFlags(ModifierFlag::command),
                           key.getTextCharacter());
    d.presses.erase(d.presses.begin(), match + 1);
    return captured;
}

} // namespace korvana
