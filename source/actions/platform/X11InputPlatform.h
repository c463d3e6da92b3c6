#pragma once

#include "actions/platform/InputGuard.h"
#include "actions/platform/InputPlatform.h"
#include "actions/platform/SystemCommandRunner.h"

#include <memory>

namespace korvana
{

/** The X11 platform layer. Keys, buttons, motion and wheel clicks go through XTest
    on a display connection of its own; the user's physical modifiers are observed
    with XInput2 raw key events from devices other than the XTest device
    (X11ModifierWatcher); media and system keys use their XF86 keysyms, mapped for
    the moment of the press onto a spare keycode when the keymap has none.
    "Show Desktop" is the EWMH _NET_SHOWING_DESKTOP toggle. X errors on the
    connection are absorbed, never fatal. */
class X11InputPlatform : public InputPlatform
{
public:
    /** Opens a connection to displayName (nullptr: $DISPLAY). Returns nullptr when
        there is no display or it lacks XTest. */
    static std::unique_ptr<X11InputPlatform> open(const char* displayName = nullptr,
                                                  std::unique_ptr<SystemCommandRunner> runner = {});

    ~X11InputPlatform() override;

    juce::Point<double> getPointerPosition() override;
    juce::Array<juce::Rectangle<int>> getDisplayAreas() override;
    int getPhysicalModifiers() override;
    int getModifierKeyCode(int modifierBit) override;
    int getCapsLockKeyCode() override;
    void postKey(int nativeCode, bool down) override;
    void postButton(int button, bool down, juce::Point<int> position) override;
    void postMotion(juce::Point<int> position, juce::Point<int> delta, int dragButton) override;
    bool postRelativeMotion(juce::Point<int> delta, int dragButton) override;
    void postScroll(int verticalPixels, int horizontalPixels) override;
    void postSystemDefinedKey(int keyType, bool down) override;
    void toggleShowDesktop() override;
    int runCommand(const juce::StringArray& arguments) override;
    void makeWindowTopmost(void* nativeHandle) override;

    /** The XF86 keysym posted for a system-defined key type, or 0 for none. */
    static unsigned long keysymForKeyType(int keyType);

    /** Replaces the physical-modifier observation (tests simulate a held key this way
        when the server offers no second keyboard). A negative value restores it. */
    void overridePhysicalModifiers(int modifierBits);

    /** Makes every posted event wait until the server has processed it (tests). */
    void setSynchronous(bool shouldSync);

    /** Tells the observer of every key and button held down (the guard that lets go
        of them should the program die). Set before posting starts. */
    void setHeldInputObserver(std::unique_ptr<HeldInputObserver> observer);

    /** X errors absorbed so far (tests). */
    int getErrorCount() const;

private:
    struct Impl;
    explicit X11InputPlatform(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl;
};

/** Whether an X display can be opened (nullptr: $DISPLAY). */
bool isX11DisplayAvailable(const char* displayName = nullptr);

/** The platform layer for this machine: X11 when a display can be opened,
    otherwise one that posts nothing. */
std::unique_ptr<InputPlatform> createSystemInputPlatform();

} // namespace korvana
