#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace korvana
{

class KorvanaDocument;

/** One of a hand's two mode labels ("Trigger Mode", "Steering Mode") in the mapping
    editor. A dot beside the text marks the mode the hand starts in; clicking the
    label makes its mode the hand's default, as one undoable change of the
    document's settings. The editor also lights the label while the hand is in
    that mode. */
class ModeLabel : public juce::Label
{
public:
    static constexpr int width = 288;
    static constexpr int height = 24;

    /** @param hand 1 left, 2 right
        @param mode GestureMode::TriggerMode or GestureMode::SteeringMode */
    ModeLabel(const juce::String& text, int hand, int mode);

    /** The document whose settings a click changes; may be null. */
    void setDocument(KorvanaDocument* newDocument) noexcept { document = newDocument; }

    /** Makes the label's mode the hand's default (active) or the other mode's (not
        active) and stores that in the document as one undoable step. Nothing
        happens when the label already shows that state. */
    void setActive(bool shouldBeActive);

    /** Shows the state without touching the document (the document said so). */
    void showActive(bool shouldBeActive);

    bool isActive() const noexcept { return active; }
    int getHand() const noexcept { return hand; }
    int getMode() const noexcept { return mode; }
    bool isTriggerMode() const noexcept;

    /** Where the dot goes: left of the text, clear of it. */
    juce::Rectangle<float> getDotBounds() const;

    void mouseUp(const juce::MouseEvent& event) override;
    void paint(juce::Graphics& g) override;

private:
    bool active = false;
    const int hand;
    const int mode;
    KorvanaDocument* document = nullptr;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(ModeLabel)
};

} // namespace korvana
