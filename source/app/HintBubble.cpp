/*
 * Shows a translucent speech bubble on the desktop, keeps it for displayTime, fades it out and
 * takes it down again. Any thread asks through requestVisible, which posts a BubbleMessage;
 * handleMessage then runs show or hide on the message thread. The timer drives the rest: its first
 * tick posts a fade message, which animates alpha to 0 and re-arms the timer, and the next tick
 * finds alpha at 0 and posts the hide. resized places the bubble from the icon-bounds callback,
 * and paint draws the body, an optional tip and the text measured by updateText.
 */
#include "app/HintBubble.h"

namespace korvana
{

// Carries one request to the message thread: kind is showOrHide or fade, and for showOrHide a
// nonzero parameter means show.
class HintBubble::BubbleMessage : public juce::Message
{
public:
    BubbleMessage(int kindToSend, juce::int64 parameterToSend)
        : kind(kindToSend)
        , parameter(parameterToSend)
    {
    }

    const int kind;
    const juce::int64 parameter;
};

HintBubble::HintBubble(const juce::String& untranslatedText, int displayTimeMs)
    : untranslated(untranslatedText)
    , displayTime(displayTimeMs)
{
    // The bubble never takes focus or keys, so showing it leaves the user's typing in the window
    // they were using.
    setWantsKeyboardFocus(false);
    setMouseClickGrabsKeyboardFocus(false);
    setOpaque(false);
    updateText();
}

juce::String HintBubble::getText() const
{
    // Translated when asked: the bubbles exist before the translation is loaded.
    return juce::translate(untranslated).replace("{product}", "Korvana");
}

void HintBubble::updateText()
{
    text = getText();
    // Tall enough for the text at its own size: squeezed into one line's height, a
    // three-line text would be unreadably small.
    juce::GlyphArrangement lines;
    // The text is laid out at the width paint draws it in, 16 px narrower than the bubble, to
    // learn how many lines it needs.
    lines.addJustifiedText(juce::Font(textHeight), text, 0.0f, 0.0f, float(bubbleWidth - 16),
                           juce::Justification::centred);
    // At least 26 px for the text, plus 32 for the tip and margins: lines measuring 50 px give
    // textSpace 54 and a height of 86, while one short line stays at the 60 px minimum.
    const int textSpace =
        juce::jmax(26, juce::roundToInt(lines.getBoundingBox(0, -1, true).getHeight()) + 4);
    setSize(bubbleWidth, juce::jmax(bubbleHeight, textSpace + 32));
}

HintBubble::~HintBubble()
{
    // Both the timer and a running fade are stopped, so neither calls back into a bubble being
    // destroyed.
    stopTimer();
    juce::Desktop::getInstance().getAnimator().cancelAnimation(this, false);
}

void HintBubble::setPlacement(IconBoundsProvider provider, WindowLifter windowLifter)
{
    iconBounds = std::move(provider);
    lifter = std::move(windowLifter);
}

void HintBubble::requestVisible(bool shouldBeVisible)
{
    postMessage(new BubbleMessage(showOrHide, shouldBeVisible ? 1 : 0));
}

void HintBubble::iconMoved()
{
    // Only moves the bubble: resized recomputes its place from the icon's current bounds.
    resized();
}

juce::Point<int> HintBubble::placeFor(std::optional<juce::Rectangle<int>> icon,
                                      juce::Rectangle<int> workArea)
{
    // Centred under the icon: an icon at x 1000, 24 wide, bottom 30 puts the bubble's top-left at
    // (912, 30).
    if (icon.has_value())
        return {icon->getX() + icon->getWidth() / 2 - bubbleWidth / 2, icon->getBottom()};

    // With no icon the bubble sits 8 px in from the top-right corner: a work area 1920 wide at y 0
    // gives (1712, 8).
    constexpr int margin = 8;
    return {workArea.getRight() - bubbleWidth - margin, workArea.getY() + margin};
}

void HintBubble::resized()
{
    std::optional<juce::Rectangle<int>> icon;
    if (iconBounds)
        icon = iconBounds();

    juce::Rectangle<int> workArea;
    // With no primary display the work area stays an empty rectangle at the origin.
    if (auto* display = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay())
        workArea = display->userArea;

    // Recorded for paint, which draws the tip only when this is set.
    pointsAtIcon = icon.has_value();
    const auto where = placeFor(icon, workArea);
    // The window is moved only when its place really changed.
    if (where != getPosition())
        setTopLeftPosition(where);
}

void HintBubble::handleMessage(const juce::Message& message)
{
    // Messages of any other type are ignored.
    const auto* bubble = dynamic_cast<const BubbleMessage*>(&message);
    if (bubble == nullptr)
        return;

    if (bubble->kind == showOrHide)
    {
        if (bubble->parameter != 0)
            show();
        else
            hide();
    }
    else if (bubble->kind == fade)
    {
        // Fades alpha to 0 over fadeMs; restarting the timer at removeAfterFadeMs, a little
        // longer, makes its next tick find the bubble fully faded and post the hide.
        juce::Desktop::getInstance().getAnimator().animateComponent(this, getBounds(), 0.0f, fadeMs,
                                                                    false, 1.0, 1.0);
        startTimer(removeAfterFadeMs);
    }
}

void HintBubble::show()
{
    // Without a screen there is nowhere to show it.
    if (juce::Desktop::getInstance().getDisplays().getPrimaryDisplay() == nullptr)
        return;

    // Each show restarts the countdown, so showing a bubble that is already up gives it its full
    // display time again.
    startTimer(displayTime);
    updateText();
    // Text and place are recomputed on every show, since the translation or the icon may have
    // changed since the bubble was built.
    resized();
    setAlwaysOnTop(true);
    if (!isOnDesktop())
        addToDesktop(juce::ComponentPeer::windowIsTemporary |
                     juce::ComponentPeer::windowIgnoresMouseClicks |
                     juce::ComponentPeer::windowIgnoresKeyPresses);
    // A bubble caught mid-fade comes back fully opaque.
    juce::Desktop::getInstance().getAnimator().cancelAnimation(this, false);
    setAlpha(1.0f);
    // Called only after the window is on the desktop, because it needs the native handle.
    if (lifter)
        lifter(getWindowHandle());
    juce::Component::setVisible(true);
}

void HintBubble::hide()
{
    juce::Desktop::getInstance().getAnimator().cancelAnimation(this, false);
    if (isOnDesktop())
        removeFromDesktop();
    juce::Component::setVisible(false);
    stopTimer();
}

void HintBubble::timerCallback()
{
    // After a show, the first tick finds alpha above 0 and posts the fade; the tick after the fade
    // finds it at 0 and posts the hide.
    if (getAlpha() <= 0.0f)
        postMessage(new BubbleMessage(showOrHide, 0));
    else if (isVisible())
        postMessage(new BubbleMessage(fade, 0));
}

void HintBubble::paint(juce::Graphics& g)
{
    const float w = float(getWidth());
    const float h = float(getHeight());

    juce::Path bubble;
    // The body starts 14 px down and ends 4 px above the bottom; the tip rises from inside the
    // body at y 20 to the top edge.
    bubble.addRoundedRectangle(4.0f, 14.0f, w - 8.0f, h - 18.0f, 10.0f);
    // The tip points at the tray icon; with the icon's place unknown there is
    // nothing to point at.
    if (pointsAtIcon)
        bubble.addTriangle(w * 0.5f, 0.0f, w * 0.5f + 10.0f, 20.0f, w * 0.5f - 10.0f, 20.0f);
    g.setColour(juce::Colours::black.withAlpha(juce::uint8(0x99)));
    g.fillPath(bubble);

    // The text is drawn twice, first a dark copy one pixel down and right as a shadow, then white
    // on top, between y 22 and 10 px above the bottom, in up to 3 lines and never shrunk.
    g.setFont(juce::Font(textHeight, juce::Font::plain));
    const int iw = getWidth();
    const int ih = getHeight() - 32;
    g.setColour(juce::Colours::black.withAlpha(0.7f));
    g.drawFittedText(text, 9, 23, iw - 16, ih, juce::Justification::centred, 3, 1.0f);
    g.setColour(juce::Colours::white);
    g.drawFittedText(text, 8, 22, iw - 16, ih, juce::Justification::centred, 3, 1.0f);
}

} // namespace korvana
