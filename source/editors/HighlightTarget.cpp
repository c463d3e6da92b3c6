/*
 * Builds highlight targets holding at most one component, and shares one default-built empty
 * target.
 */
#include "editors/HighlightTarget.h"

namespace korvana
{

HighlightTarget::HighlightTarget(juce::Component* component, bool autoRelease_, float restAlpha_,
                                 float activeAlpha_)
    : autoRelease(autoRelease_)
    , restAlpha(restAlpha_)
    , activeAlpha(activeAlpha_)
{
    if (component != nullptr)
        components.insert(component);
}

const HighlightTarget& HighlightTarget::empty() noexcept
{
    // This is built once, on the first call, so every caller gets the same object.
    static const HighlightTarget none;
    return none;
}

} // namespace korvana
