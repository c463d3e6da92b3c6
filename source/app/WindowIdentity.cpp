#include "app/WindowIdentity.h"

#include "editors/KorvanaIcon.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace korvana
{

namespace
{
/** A connection of our own for the window properties: the X server keeps
    properties per window, whoever sets them. Opened on first use, kept until the
    program ends. */
Display* connection()
{
    static Display* display = [] { return XOpenDisplay(nullptr); }();
    return display;
}

unsigned long nativeWindowOf(juce::Component* component)
{
    if (component == nullptr)
        return 0;
    auto* peer = component->getPeer();
    return peer != nullptr ? (unsigned long)(juce::pointer_sized_uint)peer->getNativeHandle() : 0;
}

const juce::Image& icon()
{
    // 64 pixels: what task lists and Alt+Tab show, and enough for 2x screens.
    static const juce::Image image = KorvanaIcon::render(64);
    return image;
}
} // namespace

void WindowIdentity::apply(juce::Component& window, juce::Component* owner)
{
    auto* peer = window.getPeer();
    if (peer == nullptr)
        return;
    setClassAndOwner(nativeWindowOf(&window), owner != nullptr && owner->isOnDesktop()
                                                  ? nativeWindowOf(owner->getTopLevelComponent())
                                                  : 0);
    peer->setIcon(icon());
}

void WindowIdentity::setClassAndOwner(unsigned long window, unsigned long owner)
{
    auto* display = connection();
    if (display == nullptr || window == 0)
        return;

    XClassHint hint;
    juce::String name(className), klass(classClass);
    hint.res_name = const_cast<char*>(name.toRawUTF8());
    hint.res_class = const_cast<char*>(klass.toRawUTF8());
    XSetClassHint(display, Window(window), &hint);
    if (owner != 0 && owner != window)
        XSetTransientForHint(display, Window(window), Window(owner));
    // Done before the window is shown through JUCE's own connection.
    XSync(display, False);
}

} // namespace korvana
