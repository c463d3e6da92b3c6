#include "editors/HighlightFader.h"

#include <algorithm>

namespace korvana
{

HighlightFader::HighlightFader(Clock clock_)
    : clock(std::move(clock_))
{
}

juce::int64 HighlightFader::now() const
{
    return clock ? clock() : juce::int64(juce::Time::getMillisecondCounterHiRes());
}

void HighlightFader::fadeTo(juce::Component& component, float alpha, int durationMs)
{
    // Asked again for where it is going already (a lit row's gesture goes on,
    // event after event): the fade keeps its course. Started afresh each time, it
    // would creep on by a little at every step and keep the row repainting for as
    // long as the events came.
    if (durationMs > 0)
        for (const auto& fade : fades)
            if (fade.component == &component && fade.to == alpha)
                return;
    cancel(component);
    if (durationMs <= 0 || component.getAlpha() == alpha)
    {
        component.setAlpha(alpha);
        return;
    }
    fades.push_back({&component, component.getAlpha(), alpha, now(), durationMs});
}

void HighlightFader::cancel(juce::Component& component)
{
    fades.erase(std::remove_if(fades.begin(), fades.end(),
                               [&](const Fade& fade) { return fade.component == &component; }),
                fades.end());
}

void HighlightFader::cancelAll()
{
    fades.clear();
}

bool HighlightFader::step()
{
    const auto time = now();
    fades.erase(
        std::remove_if(fades.begin(), fades.end(),
                       [time](const Fade& fade)
                       {
                           auto* component = fade.component.getComponent();
                           if (component == nullptr)
                               return true;
                           const auto elapsed = time - fade.start;
                           if (elapsed >= fade.durationMs)
                           {
                               component->setAlpha(fade.to);
                               return true;
                           }
                           const auto progress =
                               float(juce::jmax(juce::int64(0), elapsed)) / float(fade.durationMs);
                           component->setAlpha(fade.from + (fade.to - fade.from) * progress);
                           return false;
                       }),
        fades.end());
    return isFading();
}

float HighlightFader::getTargetAlpha(const juce::Component& component) const
{
    for (const auto& fade : fades)
        if (fade.component == &component)
            return fade.to;
    return component.getAlpha();
}

} // namespace korvana
