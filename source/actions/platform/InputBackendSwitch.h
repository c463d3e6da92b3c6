#pragma once

#include "actions/platform/InputPlatform.h"

#include <memory>
#include <mutex>
#include <set>

namespace korvana
{

/** The platform the executor posts through, forwarding to whichever backend is
    active, so that the backend can change while the program runs.

    It keeps track of the keys, buttons and system keys that it forwarded down:
    when the backend is replaced, those are released on the old one first, and a
    later release for something the new backend never pressed is not passed on.
    Thread-safe: posting on the dispatch thread, replace on the message thread. */
class InputBackendSwitch : public InputPlatform
{
public:
    explicit InputBackendSwitch(std::unique_ptr<InputPlatform> initial);
    ~InputBackendSwitch() override;

    /** Releases what is held on the active backend and makes next the active one. */
    void replace(std::unique_ptr<InputPlatform> next);

    /** Calls f with the active backend, under the switch's lock. */
    template <typename Function>
    auto withActive(Function&& f)
    {
        const std::lock_guard<std::mutex> guard(lock);
        return f(*active);
    }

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

private:
    void releaseHeld();

    std::mutex lock;
    std::shared_ptr<InputPlatform> active; // shared with a command still running
    std::set<int> keys, buttons, systemKeys;

    JUCE_DECLARE_NON_COPYABLE(InputBackendSwitch)
};

} // namespace korvana
