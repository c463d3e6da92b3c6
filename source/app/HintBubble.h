#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <optional>

namespace korvana
{

/** A small speech bubble that floats under the tray icon for a few seconds, fades
    out and goes away. requestVisible may be called from any thread: showing and
    hiding happen on the message thread. (setVisible keeps its plain meaning: JUCE's
    animator calls it while it fades the bubble.) */
class HintBubble : public juce::Component, private juce::MessageListener, private juce::Timer
{
public:
    static constexpr int bubbleWidth = 200;
    /** The least height; a longer text makes the bubble taller. */
    static constexpr int bubbleHeight = 60;
    static constexpr float textHeight = 15.0f;
    static constexpr int fadeMs = 1000;
    static constexpr int removeAfterFadeMs = 1200;

    /** Where the tray icon is on the screen, when that is known. */
    using IconBoundsProvider = std::function<std::optional<juce::Rectangle<int>>()>;
    /** Lifts the bubble's native window above all others. */
    using WindowLifter = std::function<void(void*)>;

    HintBubble(const juce::String& untranslatedText, int displayTimeMs);
    ~HintBubble() override;

    void setPlacement(IconBoundsProvider iconBounds, WindowLifter lifter);

    /** Posts the show or hide request instead of acting at once; any thread. */
    void requestVisible(bool shouldBeVisible);

    /** Message thread: the tray icon moved (or its position became known). */
    void iconMoved();

    /** The text in the interface's language. */
    juce::String getText() const;
    /** The text as written, before translation. */
    const juce::String& getUntranslatedText() const noexcept { return untranslated; }
    int getDisplayTime() const noexcept { return displayTime; }

    /** Where the bubble goes: centred just below the icon, or at the top-right of the
        work area when the icon's position is unknown. */
    static juce::Point<int> placeFor(std::optional<juce::Rectangle<int>> icon,
                                     juce::Rectangle<int> workArea);

    void paint(juce::Graphics&) override;
    void resized() override;

private:
    enum Kind
    {
        showOrHide = 0,
        fade = 1
    };

    class BubbleMessage;

    void handleMessage(const juce::Message& message) override;
    void timerCallback() override;
    void show();
    void hide();
    void updateText();

    const juce::String untranslated;
    juce::String text;
    bool pointsAtIcon = false;
    const int displayTime;
    IconBoundsProvider iconBounds;
    WindowLifter lifter;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(HintBubble)
};

/** Invites the user to click the tray icon; shown once per installation. */
class ClickForOptionsComponent : public HintBubble
{
public:
    ClickForOptionsComponent()
        : HintBubble(NEEDS_TRANS("Click this icon for options and help using {product}"), 10000)
    {
    }
};

/** Asks the user to connect the controller while none is connected. */
class ControllerDisconnectedComponent : public HintBubble
{
public:
    ControllerDisconnectedComponent()
        : HintBubble(NEEDS_TRANS("Please connect your Leap Motion Controller to use {product}"),
                     5000)
    {
    }
};

} // namespace korvana
