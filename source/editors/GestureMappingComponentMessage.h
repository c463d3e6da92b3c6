#pragma once

#include "editors/HighlightTarget.h"

namespace korvana
{

/** Posted by the highlight bookkeeping to the editor, which animates the target on
    the message thread. */
class GestureMappingComponentMessage : public juce::Message
{
public:
    enum Kind
    {
        lightUp = 0,
        backToRest = 1
    };

    GestureMappingComponentMessage(int messageKind, const HighlightTarget* highlightTarget)
        : kind(messageKind)
        , target(highlightTarget)
    {
    }

    const int kind;
    /** Points into the editor's table of targets, which never changes after
        construction. */
    const HighlightTarget* const target;
};

} // namespace korvana
