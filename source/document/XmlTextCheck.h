#pragma once

#include <juce_core/juce_core.h>

namespace korvana
{

/** Looks over XML text before JUCE's parser is given it, for what that parser must
    never see from a file someone else wrote.

    JUCE expands the entities a document declares without any limit (a few hundred
    bytes of nested entities become gigabytes and hours of work) and recurses once
    per level of nesting, so text that declares anything (a DOCTYPE, an ENTITY or
    any other "<!" that is not a comment or CDATA) or nests deeper than the limit is
    refused. One pass over the text, quotes, comments and CDATA taken into account;
    nothing is allocated. */
class XmlTextCheck
{
public:
    enum class Verdict
    {
        fine,
        declaration, // a DOCTYPE, an entity or another markup declaration
        tooDeep      // elements nested deeper than the limit
    };

    static Verdict check(const juce::String& text, int maxNesting);

    /** True when a processing instruction follows anywhere after the XML declaration
        at the start (JUCE's parser can loop without end over one placed inside an
        element). Looks at the raw text: "<?" inside a comment counts too. */
    static bool hasLaterInstruction(const juce::String& text);
};

} // namespace korvana
