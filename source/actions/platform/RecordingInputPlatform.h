#pragma once

#include "actions/platform/InputPlatform.h"

#include <mutex>
#include <vector>

namespace korvana
{

/** An InputPlatform that posts nothing and records every call in order, for tests.
    The pointer follows posted motion; the display areas, the physical modifiers and
    the exit code of commands can be set. Thread-safe. */
class RecordingInputPlatform : public InputPlatform
{
public:
    struct Event
    {
        enum class Kind
        {
            key,
            button,
            motion,
            scroll,
            systemKey,
            showDesktop,
            command,
            topmost
        };

        Kind kind = Kind::key;
        int code = 0;                // key code, button, system key type or drag button (-1 none)
        bool down = false;           // key, button, systemKey
        juce::Point<int> position;   // button, motion
        juce::Point<int> delta;      // motion; scroll: (horizontal, vertical) pixels
        juce::StringArray arguments; // command

        /** A compact form for test tables: "key 37 down", "key 37 up",
            "button 0 down 10,20", "motion 10,20 delta 15,0", "motion 10,20 drag 1 delta 0,0",
            "scroll v 3 h -2", "systemKey 16 down", "showDesktop",
            "command loginctl lock-session", "topmost". */
        juce::String toString() const;

        bool operator==(const Event& other) const;
    };

    /** Standard X11 (evdev) key codes, so that tests read like the real thing. */
    static constexpr int shiftKeyCode = 50;
    static constexpr int controlKeyCode = 37;
    static constexpr int altKeyCode = 64;
    static constexpr int superKeyCode = 133;
    static constexpr int capsLockKeyCode = 66;

    RecordingInputPlatform();

    std::vector<Event> getEvents() const;
    juce::StringArray describe() const; // every event's toString, in order
    void clear();

    void setPointerPosition(juce::Point<double> position);
    void setDisplayAreas(const juce::Array<juce::Rectangle<int>>& areas);
    void setPhysicalModifiers(int modifierBits);
    void setCommandResult(int exitCode);

    juce::Point<double> getPointerPosition() override;
    juce::Array<juce::Rectangle<int>> getDisplayAreas() override;
    int getPhysicalModifiers() override;
    int getModifierKeyCode(int modifierBit) override;
    int getCapsLockKeyCode() override;
    void postKey(int nativeCode, bool down) override;
    void postButton(int button, bool down, juce::Point<int> position) override;
    void postMotion(juce::Point<int> position, juce::Point<int> delta, int dragButton) override;
    void postScroll(int verticalPixels, int horizontalPixels) override;
    void postSystemDefinedKey(int keyType, bool down) override;
    void toggleShowDesktop() override;
    int runCommand(const juce::StringArray& arguments) override;
    void makeWindowTopmost(void* nativeHandle) override;

private:
    void record(Event event);

    mutable std::mutex mutex;
    std::vector<Event> events;
    juce::Point<double> pointer{100.0, 100.0};
    juce::Array<juce::Rectangle<int>> displays;
    int physicalModifiers = 0;
    int commandResult = 0;
};

} // namespace korvana
