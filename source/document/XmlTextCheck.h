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
    refused, as is text with more names than any of our files would hold (see
    Limits). One pass over the text, quotes, comments and CDATA taken into
    account. */
class XmlTextCheck
{
public:
    enum class Verdict
    {
        fine,
        declaration, // a DOCTYPE, an entity or another markup declaration
        tooDeep,     // elements nested deeper than the limit
        tooManyNames // more distinct names, or attributes on one element, than allowed
    };

    struct Limits
    {
        int maxNesting = 64;
        /** Distinct tag and attribute names in all: JUCE pools every one of them
            globally, each new one inserted into a sorted array (a file of a million
            names takes hours). */
        int maxNames = 1024;
        /** Attributes on one element: JUCE looks an attribute up by walking them all. */
        int maxAttributes = 256;
    };

    static Verdict check(const juce::String& text, const Limits& limits);

    /** True when a processing instruction follows anywhere after the XML declaration
        at the start (JUCE's parser can loop without end over one placed inside an
        element). Looks at the raw text: "<?" inside a comment counts too. */
    static bool hasLaterInstruction(const juce::String& text);
};

} // namespace korvana
