#include "actions/platform/X11InputPlatform.h"

#include "actions/platform/NullInputPlatform.h"
#include "actions/platform/WheelClickAccumulator.h"
#include "actions/platform/X11ModifierWatcher.h"

#include <X11/XF86keysym.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xlibint.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/Xinerama.h>
#include <X11/extensions/shape.h>
#include <X11/keysym.h>

#include <mutex>
#include <vector>

namespace korvana
{

struct X11InputPlatform::Impl
{
    Display* display = nullptr;
    std::mutex mutex; // the connection is used by the dispatch and the message thread
    std::unique_ptr<X11ModifierWatcher> watcher;
    std::unique_ptr<SystemCommandRunner> runner;
    std::unique_ptr<HeldInputObserver> observer;
    std::atomic<int> physicalOverride{-1};
    std::atomic<int> errorCount{0};
    bool synchronous = false;
    WheelClickAccumulator wheel;
    int minKeycode = 8;
    int maxKeycode = 255;
    int modifierCodes[4] = {};
    int capsLockCode = 0;

    /** A keysym mapped for the moment onto a spare keycode. */
    struct TemporaryKey
    {
        KeySym keysym = 0;
        int keycode = 0;
        int width = 1;
    };
    std::vector<TemporaryKey> temporaryKeys;

    ~Impl()
    {
        if (display != nullptr)
        {
            restoreTemporaryKeys();
            XCloseDisplay(display);
        }
    }

    /** Errors on this connection are counted and otherwise ignored; Xlib's default
        handler would end the program. The hook sees every error of the display. */
    static int absorbError(Display* d, xError*, XExtCodes* codes, int* returnCode)
    {
        XEDataObject object;
        object.display = d;
        if (auto* data = XFindOnExtensionList(XEHeadOfExtensionList(object), codes->extension))
            static_cast<Impl*>(static_cast<void*>(data->private_data))->errorCount++;
        *returnCode = 0;
        return True;
    }

    static int keepPrivateData(XExtData*) { return 0; }

    void installErrorHook()
    {
        auto* codes = XAddExtension(display);
        if (codes == nullptr)
            return;
        auto* data = static_cast<XExtData*>(calloc(1, sizeof(XExtData)));
        data->number = codes->extension;
        data->free_private = keepPrivateData;
        data->private_data = reinterpret_cast<XPointer>(this);
        XEDataObject object;
        object.display = display;
        XAddToExtensionList(XEHeadOfExtensionList(object), data);
        XESetError(display, codes->extension, absorbError);
    }

    void flush()
    {
        if (synchronous)
            XSync(display, False);

        // Nothing here reads events; drop what the server sends (mapping notices).
        // XPending sends what is buffered whenever it finds no event queued, as it
        // does on the call that ends the loop, so no XFlush (two reads more) is needed.
        while (XPending(display) > 0)
        {
            XEvent event;
            XNextEvent(display, &event);
        }
    }

    /** The guard hears of a press before it happens and of a release after it. */
    void noteKey(int keycode, bool down, bool before)
    {
        if (observer != nullptr && down == before)
            observer->keyChanged(keycode, down);
    }

    void noteButton(int xButton, bool down, bool before)
    {
        if (observer != nullptr && down == before)
            observer->buttonChanged(xButton, down);
    }

    bool isValidKeycode(int code) const { return code >= minKeycode && code <= maxKeycode; }

    /** The keycode that carries keysym in the server's present keymap (asked afresh:
        Xlib's cached copy does not see our own temporary changes), or 0. */
    int findKeycode(KeySym keysym, int* spare, int* spareWidth)
    {
        int width = 0;
        auto* syms =
            XGetKeyboardMapping(display, (KeyCode)minKeycode, maxKeycode - minKeycode + 1, &width);
        if (syms == nullptr)
            return 0;

        int found = 0;
        for (int code = minKeycode; code <= maxKeycode && found == 0; ++code)
        {
            bool empty = true;
            for (int column = 0; column < width; ++column)
            {
                const auto sym = syms[(code - minKeycode) * width + column];
                if (sym == keysym)
                    found = code;
                if (sym != NoSymbol)
                    empty = false;
            }
            // Spare keycodes are taken from the top, where keyboards have no keys.
            if (empty && spare != nullptr)
            {
                *spare = code;
                *spareWidth = width;
            }
        }
        XFree(syms);
        return found;
    }

    int keycodeForTemporary(KeySym keysym) const
    {
        for (const auto& t : temporaryKeys)
            if (t.keysym == keysym)
                return t.keycode;
        return 0;
    }

    void restoreTemporaryKey(const TemporaryKey& key)
    {
        std::vector<KeySym> empty((size_t)key.width, NoSymbol);
        XChangeKeyboardMapping(display, key.keycode, key.width, empty.data(), 1);
    }

    void restoreTemporaryKeys()
    {
        for (const auto& key : temporaryKeys)
            restoreTemporaryKey(key);
        temporaryKeys.clear();
        XSync(display, False);
    }

    int readCardinal(Window window, const char* name)
    {
        const auto atom = XInternAtom(display, name, False);
        Atom type = 0;
        int format = 0;
        unsigned long count = 0, after = 0;
        unsigned char* data = nullptr;
        int value = 0;
        if (XGetWindowProperty(display, window, atom, 0, 1, False, XA_CARDINAL, &type, &format,
                               &count, &after, &data) == Success &&
            data != nullptr)
        {
            if (count == 1 && format == 32)
                value = (int)*reinterpret_cast<long*>(data);
            XFree(data);
        }
        return value;
    }

    void sendClientMessage(Window window, const char* type, long a, long b, long c, long d)
    {
        XEvent event{};
        event.xclient.type = ClientMessage;
        event.xclient.window = window;
        event.xclient.message_type = XInternAtom(display, type, False);
        event.xclient.format = 32;
        event.xclient.data.l[0] = a;
        event.xclient.data.l[1] = b;
        event.xclient.data.l[2] = c;
        event.xclient.data.l[3] = d;
        XSendEvent(display, DefaultRootWindow(display), False,
                   SubstructureRedirectMask | SubstructureNotifyMask, &event);
    }
};

std::unique_ptr<X11InputPlatform>
X11InputPlatform::open(const char* displayName, std::unique_ptr<SystemCommandRunner> runner)
{
    auto impl = std::make_unique<Impl>();
    impl->display = XOpenDisplay(displayName);
    if (impl->display == nullptr)
        return {};

    impl->installErrorHook();

    int event = 0, error = 0, major = 0, minor = 0;
    if (!XTestQueryExtension(impl->display, &event, &error, &major, &minor))
        return {};

    // Our fake events must not be held up by another client's grab of the server.
    XTestGrabControl(impl->display, True);
    XDisplayKeycodes(impl->display, &impl->minKeycode, &impl->maxKeycode);

    const KeySym modifierSyms[] = {XK_Shift_L, XK_Control_L, XK_Alt_L, XK_Super_L};
    for (int i = 0; i < 4; ++i)
        impl->modifierCodes[i] = impl->findKeycode(modifierSyms[i], nullptr, nullptr);
    impl->capsLockCode = impl->findKeycode(XK_Caps_Lock, nullptr, nullptr);

    impl->runner =
        runner != nullptr ? std::move(runner) : std::make_unique<ChildProcessCommandRunner>();
    impl->watcher = X11ModifierWatcher::start(displayName);

    return std::unique_ptr<X11InputPlatform>(new X11InputPlatform(std::move(impl)));
}

X11InputPlatform::X11InputPlatform(std::unique_ptr<Impl> i)
    : impl(std::move(i))
{
}

X11InputPlatform::~X11InputPlatform() = default;

juce::Point<double> X11InputPlatform::getPointerPosition()
{
    const std::lock_guard<std::mutex> guard(impl->mutex);
    Window root = 0, child = 0;
    int rootX = 0, rootY = 0, winX = 0, winY = 0;
    unsigned int mask = 0;
    XQueryPointer(impl->display, DefaultRootWindow(impl->display), &root, &child, &rootX, &rootY,
                  &winX, &winY, &mask);
    return {(double)rootX, (double)rootY};
}

juce::Array<juce::Rectangle<int>> X11InputPlatform::getDisplayAreas()
{
    const std::lock_guard<std::mutex> guard(impl->mutex);
    juce::Array<juce::Rectangle<int>> areas;

    if (XineramaIsActive(impl->display))
    {
        int count = 0;
        if (auto* screens = XineramaQueryScreens(impl->display, &count))
        {
            for (int i = 0; i < count; ++i)
                areas.add(
                    {screens[i].x_org, screens[i].y_org, screens[i].width, screens[i].height});
            XFree(screens);
        }
    }

    if (areas.isEmpty())
    {
        const auto screen = DefaultScreen(impl->display);
        areas.add(
            {0, 0, DisplayWidth(impl->display, screen), DisplayHeight(impl->display, screen)});
    }
    return areas;
}

int X11InputPlatform::getPhysicalModifiers()
{
    const auto forced = impl->physicalOverride.load();
    if (forced >= 0)
        return forced;
    return impl->watcher != nullptr ? impl->watcher->getModifiers() : 0;
}

int X11InputPlatform::getModifierKeyCode(int modifierBit)
{
    switch (modifierBit)
    {
    case ModifierBit::shift:
        return impl->modifierCodes[0];
    case ModifierBit::control:
        return impl->modifierCodes[1];
    case ModifierBit::alt:
        return impl->modifierCodes[2];
    case ModifierBit::command:
        return impl->modifierCodes[3];
    default:
        return 0;
    }
}

int X11InputPlatform::getCapsLockKeyCode()
{
    return impl->capsLockCode;
}

void X11InputPlatform::postKey(int nativeCode, bool down)
{
    if (!impl->isValidKeycode(nativeCode))
        return; // a binding with a code this keyboard does not have

    const std::lock_guard<std::mutex> guard(impl->mutex);
    impl->noteKey(nativeCode, down, true);
    XTestFakeKeyEvent(impl->display, (unsigned)nativeCode, down ? True : False, CurrentTime);
    impl->flush();
    impl->noteKey(nativeCode, down, false);
}

void X11InputPlatform::postButton(int button, bool down, juce::Point<int> position)
{
    static constexpr unsigned xButtons[] = {1, 3, 2}; // left, right, middle
    if (button < 0 || button > 2)
        return;

    const auto here = getPointerPosition().toInt();
    const std::lock_guard<std::mutex> guard(impl->mutex);
    if (here != position)
        XTestFakeMotionEvent(impl->display, -1, position.x, position.y, CurrentTime);
    impl->noteButton((int)xButtons[button], down, true);
    XTestFakeButtonEvent(impl->display, xButtons[button], down ? True : False, CurrentTime);
    impl->flush();
    impl->noteButton((int)xButtons[button], down, false);
}

void X11InputPlatform::postMotion(juce::Point<int> position, juce::Point<int>, int)
{
    // X motion is absolute; a held button makes it a drag by itself.
    const std::lock_guard<std::mutex> guard(impl->mutex);
    XTestFakeMotionEvent(impl->display, -1, position.x, position.y, CurrentTime);
    impl->flush();
}

bool X11InputPlatform::postRelativeMotion(juce::Point<int> delta, int)
{
    // The server adds the delta to where the pointer is and keeps it on the screens
    // (without acceleration), so there is no need to ask where it is first.
    // The request carries the step in 16 bits. No screen is that wide, so a longer
    // step ends at the edge all the same.
    const auto step = [](int v) { return juce::jlimit(-32767, 32767, v); };
    const std::lock_guard<std::mutex> guard(impl->mutex);
    XTestFakeRelativeMotionEvent(impl->display, step(delta.x), step(delta.y), CurrentTime);
    impl->flush();
    return true;
}

void X11InputPlatform::postScroll(int verticalPixels, int horizontalPixels)
{
    const std::lock_guard<std::mutex> guard(impl->mutex);
    const auto clicks = impl->wheel.add(verticalPixels, horizontalPixels);

    // Positive amounts scroll down and to the right: X buttons 4 and 5 turn the
    // wheel up and down, 6 and 7 scroll left and right.
    const auto click = [this](unsigned xButton, int count)
    {
        for (int i = 0; i < count; ++i)
        {
            XTestFakeButtonEvent(impl->display, xButton, True, CurrentTime);
            XTestFakeButtonEvent(impl->display, xButton, False, CurrentTime);
        }
    };
    click(clicks.vertical > 0 ? 5u : 4u, std::abs(clicks.vertical));
    click(clicks.horizontal > 0 ? 7u : 6u, std::abs(clicks.horizontal));
    impl->flush();
}

unsigned long X11InputPlatform::keysymForKeyType(int keyType)
{
    switch (keyType)
    {
    case 0:
        return XF86XK_AudioRaiseVolume;
    case 1:
        return XF86XK_AudioLowerVolume;
    case 2:
        return XF86XK_MonBrightnessUp;
    case 3:
        return XF86XK_MonBrightnessDown;
    case 7:
        return XF86XK_AudioMute;
    case 15:
        return XF86XK_Display;
    case 16:
        return XF86XK_AudioPlay;
    case 17:
        return XF86XK_AudioNext;
    case 18:
        return XF86XK_AudioPrev;
    case 19:
        return XF86XK_AudioForward;
    case 20:
        return XF86XK_AudioRewind;
    case 21:
        return XF86XK_KbdBrightnessUp;
    case 22:
        return XF86XK_KbdBrightnessDown;
    case 23:
        return XF86XK_KbdLightOnOff;
    default:
        return 0;
    }
}

void X11InputPlatform::postSystemDefinedKey(int keyType, bool down)
{
    const auto keysym = (KeySym)keysymForKeyType(keyType);
    if (keysym == 0)
        return;

    const std::lock_guard<std::mutex> guard(impl->mutex);
    auto& d = *impl;

    int keycode = d.keycodeForTemporary(keysym);
    if (keycode == 0)
    {
        int spare = 0, width = 1;
        keycode = d.findKeycode(keysym, &spare, &width);
        if (keycode == 0)
        {
            if (!down || spare == 0)
                return; // a release without its press, or no room in the keymap

            // The keymap has no key for it: lend it a spare keycode for this press.
            std::vector<KeySym> syms((size_t)width, NoSymbol);
            syms[0] = keysym;
            XChangeKeyboardMapping(d.display, spare, width, syms.data(), 1);
            XSync(d.display, False);
            d.temporaryKeys.push_back({keysym, spare, width});
            keycode = spare;
        }
    }

    d.noteKey(keycode, down, true);
    XTestFakeKeyEvent(d.display, (unsigned)keycode, down ? True : False, CurrentTime);
    if (!down)
    {
        XSync(d.display, False);
        d.noteKey(keycode, down, false);
    }

    if (!down)
    {
        for (auto it = d.temporaryKeys.begin(); it != d.temporaryKeys.end(); ++it)
        {
            if (it->keysym == keysym)
            {
                XSync(d.display, False);
                d.restoreTemporaryKey(*it);
                d.temporaryKeys.erase(it);
                break;
            }
        }
    }
    d.flush();
}

void X11InputPlatform::toggleShowDesktop()
{
    const std::lock_guard<std::mutex> guard(impl->mutex);
    const auto root = DefaultRootWindow(impl->display);
    const auto showing = impl->readCardinal(root, "_NET_SHOWING_DESKTOP");
    impl->sendClientMessage(root, "_NET_SHOWING_DESKTOP", showing != 0 ? 0 : 1, 0, 0, 0);
    impl->flush();
}

int X11InputPlatform::runCommand(const juce::StringArray& arguments)
{
    return impl->runner->run(arguments);
}

void X11InputPlatform::makeWindowTopmost(void* nativeHandle)
{
    const auto window = (Window) reinterpret_cast<juce::pointer_sized_uint>(nativeHandle);
    if (window == 0)
        return;

    const std::lock_guard<std::mutex> guard(impl->mutex);
    auto& d = *impl;

    XWindowAttributes attributes{};
    if (XGetWindowAttributes(d.display, window, &attributes) == 0)
        return; // not a window (any more)

    const auto above = XInternAtom(d.display, "_NET_WM_STATE_ABOVE", False);
    const auto sticky = XInternAtom(d.display, "_NET_WM_STATE_STICKY", False);
    const auto allDesktops = (long)0xFFFFFFFF;

    if (attributes.map_state == IsUnmapped)
    {
        // Before mapping a window sets its own state; the window manager reads it.
        const auto state = XInternAtom(d.display, "_NET_WM_STATE", False);
        Atom atoms[] = {above, sticky};
        XChangeProperty(d.display, window, state, XA_ATOM, 32, PropModeAppend,
                        reinterpret_cast<unsigned char*>(atoms), 2);
        const auto desktop = XInternAtom(d.display, "_NET_WM_DESKTOP", False);
        XChangeProperty(d.display, window, desktop, XA_CARDINAL, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(&allDesktops), 1);
    }
    else
    {
        constexpr long add = 1, normalApplication = 1;
        d.sendClientMessage(window, "_NET_WM_STATE", add, (long)above, (long)sticky,
                            normalApplication);
        d.sendClientMessage(window, "_NET_WM_DESKTOP", allDesktops, normalApplication, 0, 0);
    }

    // An empty input region: clicks and motion fall through to the window below.
    XShapeCombineRectangles(d.display, window, ShapeInput, 0, 0, nullptr, 0, ShapeSet, Unsorted);
    XRaiseWindow(d.display, window);
    d.flush();
}

void X11InputPlatform::overridePhysicalModifiers(int modifierBits)
{
    impl->physicalOverride.store(modifierBits);
}

void X11InputPlatform::setSynchronous(bool shouldSync)
{
    const std::lock_guard<std::mutex> guard(impl->mutex);
    impl->synchronous = shouldSync;
}

void X11InputPlatform::setHeldInputObserver(std::unique_ptr<HeldInputObserver> observer)
{
    const std::lock_guard<std::mutex> guard(impl->mutex);
    impl->observer = std::move(observer);
}

int X11InputPlatform::getErrorCount() const
{
    return impl->errorCount.load();
}

bool isX11DisplayAvailable(const char* displayName)
{
    Display* display = XOpenDisplay(displayName);
    if (display == nullptr)
        return false;
    XCloseDisplay(display);
    return true;
}

std::unique_ptr<InputPlatform> createSystemInputPlatform()
{
    if (auto x11 = X11InputPlatform::open())
        return x11;
    return std::make_unique<NullInputPlatform>();
}

} // namespace korvana
