#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <vector>

namespace korvana
{

/** Fades the alpha of the editor's highlight components in straight lines.

    It owns no timer: its owner calls step() from the one timer that runs while
    something fades (see isFading) and stops it afterwards, so nothing wakes while
    the highlights stand still. Each step only sets the alpha of the components
    that are fading; JUCE repaints a component only when its alpha really changes,
    and then only its own rectangle. A component's fade replaces its earlier one and
    starts from where that one had got to. Message thread only. */
class HighlightFader
{
public:
    /** Milliseconds on a clock that only moves forward. */
    using Clock = std::function<juce::int64()>;

    /** @param clock steady milliseconds; the high-resolution counter when empty. */
    explicit HighlightFader(Clock clock = {});

    /** Starts fading the component from its present alpha to the given one; 0 ms or
        less sets it at once. A fade already going to that alpha goes on as it was. */
    void fadeTo(juce::Component& component, float alpha, int durationMs);

    /** Stops the component's fade where it is. */
    void cancel(juce::Component& component);

    /** Stops every fade where it is. */
    void cancelAll();

    /** Moves every fade to where it belongs now and forgets the finished ones (and
        those whose component has gone). Returns whether any still runs. */
    bool step();

    bool isFading() const noexcept { return !fades.empty(); }

    /** The alpha the component is fading to, or its present alpha when it is not
        fading. */
    float getTargetAlpha(const juce::Component& component) const;

private:
    struct Fade
    {
        juce::Component::SafePointer<juce::Component> component;
        float from = 0.0f;
        float to = 0.0f;
        juce::int64 start = 0;
        int durationMs = 0;
    };

    juce::int64 now() const;

    Clock clock;
    std::vector<Fade> fades;

    JUCE_DECLARE_NON_COPYABLE(HighlightFader)
};

} // namespace korvana
