#pragma once

#include "editors/GestureHighlights.h"
#include "editors/HighlightFader.h"

#include <juce_events/juce_events.h>

namespace korvana
{

/** Plays the editor's live highlights on the message thread. The "Gesture
   Handler" thread gives every gesture event to GestureHighlights, which merges
   them and posts one message here; each change then becomes a fade of its
   components (lighting up quickly, going back to rest more slowly), and a timer
   steps the fades and puts out the highlights whose gesture ended unseen. The
   timer runs only while something fades or an auto-release highlight waits to
   go out. */
class HighlightAnimator : public juce::Timer, public juce::MessageListener
{
public:
    explicit HighlightAnimator(GestureHighlights::Clock clock = {});
    ~HighlightAnimator() override;

    /** Lights component up for code; it starts at restAlpha. */
    void addTarget(GestureCode code, juce::Component* component, bool autoRelease, float restAlpha);

    /** "Gesture Handler" thread. */
    void processGesture(GestureCode code, float value);

    /** Switched off, or with the window hidden, every highlight goes back to rest
        at once: what is lit may end unseen. */
    void setEnabled(bool enabled);
    bool isEnabled() const noexcept { return highlights.isEnabled(); }
    void setWindowShowing(bool showing);

    GestureHighlights& getHighlights() noexcept { return highlights; }

    void timerCallback() override;
    void handleMessage(const juce::Message& message) override;

private:
    void animate(const HighlightChange& change);
    void putEveryHighlightToRest();
    /** Runs the timer as often as the fades need, until the next auto-release
        highlight goes out, or not at all. */
    void scheduleTimer();

    GestureHighlights highlights;
    HighlightFader fader;

    JUCE_DECLARE_NON_COPYABLE(HighlightAnimator)
};

} // namespace korvana
