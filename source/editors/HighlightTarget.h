#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <set>

namespace korvana
{

/** What lights up in the editor when a gesture is recognised: one or two components
    whose alpha goes to activeAlpha while the gesture lasts and back to restAlpha
    afterwards. An auto-release target goes out by itself shortly after its last
    event (swipes, circles, taps); any other target stays lit until its code is
    released with a value of 0 (modes, movement, openness, ...). */
struct HighlightTarget
{
    HighlightTarget() = default;
    /** A null component leaves the target empty. */
    HighlightTarget(juce::Component* component, bool autoRelease, float restAlpha,
                    float activeAlpha);

    /** A target without components stands for "nothing to light". */
    bool isEmpty() const noexcept { return components.empty(); }

    /** The target every code without one of its own shares. */
    static const HighlightTarget& empty() noexcept;

    std::set<juce::Component*> components;
    bool autoRelease = false;
    float restAlpha = 0.0f;
    float activeAlpha = 1.0f;
};

/** One change of a highlight, made on the dispatch thread and carried out on the
    message thread. */
struct HighlightChange
{
    enum Kind
    {
        lightUp = 0,
        backToRest = 1
    };

    int kind = lightUp;
    /** Points into the editor's table of targets, which never changes after
        construction. */
    const HighlightTarget* target = nullptr;

    bool operator==(const HighlightChange& other) const
    {
        return kind == other.kind && target == other.target;
    }
};

} // namespace korvana
