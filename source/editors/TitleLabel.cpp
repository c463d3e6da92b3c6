/*
 * Makes the title editable by a single click on its text, by a double click, or by Return and F2.
 * The title is drawn outside the normal paint: the owner calls paintInParent() to draw outlined
 * letters in its own graphics, while the label's own paint() adds only the focus frame. The
 * letters are cached as a path and rebuilt only when the text or bounds change.
 */
#include "editors/TitleLabel.h"

namespace korvana
{

TitleLabel::TitleLabel()
{
    // Single clicks are handled below; double clicks are the label's own.
    setEditable(false, true, false);
    setWantsKeyboardFocus(true);
}

juce::Rectangle<int> TitleLabel::getTextArea() const
{
    // The area is the text width plus 16 of padding, no wider than the label and no narrower than
    // 48, centred. E.g. 120-unit text in a 600-wide label gives a 136-wide area in the middle.
    const int width = juce::jmin(getWidth(), getFont().getStringWidth(getText()) + 16);
    return getLocalBounds().withSizeKeepingCentre(juce::jmax(width, 48), getHeight());
}

void TitleLabel::paintInParent(juce::Graphics& g)
{
    // The clip test uses the label's bounds grown by 2, the reach of the outline. getBounds() is
    // in the parent's coordinates, which match the parent's graphics.
    if (isBeingEdited() || !g.clipRegionIntersects(getBounds().expanded(2)))
        return;

    const auto area = getBounds().toFloat();
    const auto text = getText();
    if (text != titlePathText || area != titlePathArea || titlePath.isEmpty())
    {
        juce::GlyphArrangement glyphs;
        glyphs.addFittedText(getFont(), text, area.getX(), area.getY(), area.getWidth(),
                             area.getHeight(), juce::Justification::centred, 1, 0.7f);
        titlePath.clear();
        glyphs.createPath(titlePath);
        titlePathText = text;
        titlePathArea = area;
    }
    g.setColour(juce::Colours::black.withAlpha(0.7f));
    // Stroking before filling lets the white fill cover the inner half of the outline, leaving a
    // dark edge around the letters.
    g.strokePath(titlePath, juce::PathStrokeType(2.5f));
    g.setColour(juce::Colours::white);
    g.fillPath(titlePath);
}

void TitleLabel::mouseUp(const juce::MouseEvent& event)
{
    juce::Label::mouseUp(event);
    // Editing starts only on a single, undragged click inside the text area; double clicks are
    // left to the label's own edit-on-double-click.
    if (!isBeingEdited() && event.getNumberOfClicks() == 1 &&
        !event.mouseWasDraggedSinceMouseDown() && getTextArea().contains(event.getPosition()))
        showEditor();
}

bool TitleLabel::keyPressed(const juce::KeyPress& key)
{
    if (!isBeingEdited() && (key == juce::KeyPress::returnKey || key == juce::KeyPress::F2Key))
    {
        showEditor();
        return true;
    }
    return juce::Label::keyPressed(key);
}

void TitleLabel::paint(juce::Graphics& g)
{
    juce::Label::paint(g);
    // The text itself is painted by the editor; the focus shows as a frame round
    // it.
    if (hasKeyboardFocus(false) && !isBeingEdited())
    {
        g.setColour(juce::Colours::white.withAlpha(0.8f));
        g.drawRoundedRectangle(getTextArea().toFloat().reduced(1.0f), 4.0f, 1.5f);
    }
}

void TitleLabel::focusGained(FocusChangeType cause)
{
    juce::Label::focusGained(cause);
    repaint();
}

void TitleLabel::focusLost(FocusChangeType cause)
{
    juce::Label::focusLost(cause);
    repaint();
}

} // namespace korvana
