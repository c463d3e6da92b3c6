#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

namespace korvana
{

/** A notification window that says which profile is active: the profile's name in
    large letters and a line below it (which program it follows, or why it waits).
    It floats above everything at the top of the main screen, lets the mouse
    through, stays lifeMs and then goes; a new notice replaces the one showing.
    The window's name is its text, as the X server shows it. Message thread. */
class ProfileNotice : private juce::Timer
{
public:
    /** Lifts a window's native handle above every other window. */
    using WindowLifter = std::function<void(void* nativeHandle)>;

    explicit ProfileNotice(WindowLifter lift);
    ~ProfileNotice() override;

    void show(const juce::String& title, const juce::String& detail);
    void hide();

    bool isShowing() const;
    /** The window while it shows, else null. */
    juce::Component* getWindow() const;

    static constexpr int lifeMs = 2500;

private:
    class Window;
    void timerCallback() override;

    WindowLifter lift;
    std::unique_ptr<Window> window;
};

} // namespace korvana
