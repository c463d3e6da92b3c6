/*
 * A clickable label for one hand's default mode. A click goes through setActive, which writes the
 * new per-hand default into the document and repaints, while showActive only mirrors a state the
 * document already holds. The white dot drawn before the text marks the active label.
 */
#include "editors/ModeLabel.h"

#include "document/KorvanaDocument.h"
#include "gestures/GestureCode.h"

namespace korvana
{

ModeLabel::ModeLabel(const juce::String& text, int hand_, int mode_)
    : juce::Label({}, text)
    , hand(hand_)
    , mode(mode_)
{
    setFont(juce::Font(18.0f, juce::Font::bold));
    setJustificationType(juce::Justification::centred);
    setColour(juce::Label::textColourId, juce::Colours::white);
    setSize(width, height);
}

bool ModeLabel::isTriggerMode() const noexcept
{
    return mode == GestureMode::TriggerMode;
}

void ModeLabel::setActive(bool shouldBeActive)
{
    // Returning early keeps a repeated click from writing the same setting into the document
    // again.
    if (shouldBeActive == active)
        return;
    active = shouldBeActive;

    if (document != nullptr)
    {
        // The trigger label says "trigger mode" when active; the steering label
        // says the opposite.
        const bool trigger = isTriggerMode() ? active : !active;
        const auto config = document->getDocumentConfig();
        document->setDocumentConfig(hand == GestureHand::right
                                        ? config.withRightDefaultToTriggerMode(trigger)
                                        : config.withLeftDefaultToTriggerMode(trigger),
                                    true);
    }
    repaint();
}

void ModeLabel::showActive(bool shouldBeActive)
{
    if (shouldBeActive == active)
        return;
    active = shouldBeActive;
    repaint();
}

juce::Rectangle<float> ModeLabel::getDotBounds() const
{
    constexpr float diameter = 10.0f;
    float x = isTriggerMode() ? 73.0f : 70.0f;

    // Longer (translated) texts push the dot further left rather than under it.
    const float textWidth = float(getFont().getStringWidth(getText()));
    const float textLeft = (float(getWidth()) - textWidth) * 0.5f;
    // Example: the 288-wide label with text 200 wide has textLeft 44, so the dot moves left to x
    // 28. Text 256 or more wide pins the dot at 0.
    x = juce::jmax(0.0f, juce::jmin(x, textLeft - diameter - 6.0f));
    return {x, 8.0f, diameter, diameter};
}

void ModeLabel::mouseUp(const juce::MouseEvent&)
{
    setActive(true);
}

void ModeLabel::paint(juce::Graphics& g)
{
    if (active)
    {
        g.setColour(juce::Colours::white);
        g.fillEllipse(getDotBounds());
    }
    juce::Label::paint(g);
}

} // namespace korvana
