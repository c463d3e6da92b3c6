#pragma once

#include <juce_events/juce_events.h>

namespace korvana
{

/** Tells the editor on the message thread that highlight changes are waiting (see
    GestureHighlights::takeChanges). One is posted for any number of changes made
    before the editor takes them, so the dispatch thread rarely pays for a post. */
class GestureMappingComponentMessage : public juce::Message
{
};

} // namespace korvana
