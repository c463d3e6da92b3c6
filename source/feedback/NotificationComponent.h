#pragma once

#include "feedback/NotificationIcon.h"
#include "feedback/NotificationIconCache.h"
#include "gestures/GestureCode.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace korvana
{

/** The content of one notification window: a translucent rounded frame with the
    gesture's picture and, unless compact, its display name below it. It has no
    children, never takes the keyboard focus and lets every click through. */
class NotificationComponent : public juce::Component
{
public:
    static constexpr int normalWidth = 320;
    static constexpr int normalHeight = 160;
    static constexpr int compactWidth = 180;
    static constexpr int compactHeight = 120;

    /** opacity is the background's (1 opaque, 0 clear); the picture and the text are
        always opaque. A compact window shows the picture only. */
    NotificationComponent(GestureCode code, bool compact, float opacity);

    void paint(juce::Graphics& g) override;

    /** A stored opacity as the window draws it: outside 0..1, or not a number,
        means opaque. */
    static float validOpacity(float opacity) noexcept;

    /** Shows another code in the same window (its style stays). */
    void setCode(GestureCode codeToShow);

    GestureCode getCode() const noexcept { return code; }
    bool isCompact() const noexcept { return compact; }
    float getOpacity() const noexcept { return opacity; }
    NotificationIcon getIcon() const noexcept { return icon; }

    /** Where the picture goes inside the window (empty for none). */
    juce::Rectangle<int> getIconBounds() const;

private:
    GestureCode code = 0;
    const float opacity;
    const bool compact;
    NotificationIcon icon = NotificationIcon::none;
    juce::String text;             // the display name, translated once per code
    juce::GlyphArrangement glyphs; // the name laid out once
    juce::SharedResourcePointer<NotificationIconCache> icons;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(NotificationComponent)
};

} // namespace korvana
