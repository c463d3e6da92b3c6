#pragma once

#include <juce_events/juce_events.h>

namespace korvana
{

/** A message the executor posts to itself to reach the message thread. */
class SystemEventsMessage : public juce::Message
{
public:
    enum Kind : int
    {
        showPicture = 0,      // parameter: the picture mode at posting time
        showNotification = 1, // parameter: the slot, whose latest request is shown
        hideModeNotifications = 2
    };

    SystemEventsMessage(int kindToUse, juce::int64 parameterToUse)
        : kind(kindToUse)
        , parameter(parameterToUse)
    {
    }

    const int kind;
    const juce::int64 parameter;
};

} // namespace korvana
