#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace korvana
{

/** One picture window of the picture easter egg: picture 1 ("Zorvik") or 2
    ("Talmer"), turned by a random angle and drawn with a random opacity chosen
    once. The action executor places, shows, fades and deletes it; it neither takes
    the keyboard focus nor reacts to the mouse. */
class MoveLikeComponent : public juce::Component
{
public:
    static constexpr int size = 500;

    /** @param picture 1 or 2 (anything else counts as 1)
        @param seed    seeds the random angle and opacity; 0 takes a fresh seed */
    explicit MoveLikeComponent(int picture, juce::int64 seed = 0);

    int getPicture() const noexcept { return picture; }
    /** The random number in [0, 1) behind the angle and the opacity. */
    float getRandomValue() const noexcept { return r; }
    float getAngle() const noexcept;
    float getOpacity() const noexcept;

    void paint(juce::Graphics& g) override;

private:
    const int picture;
    juce::Random random;
    const float r;
    const juce::Image image;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(MoveLikeComponent)
};

} // namespace korvana
