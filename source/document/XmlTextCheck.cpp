#include "document/XmlTextCheck.h"

#include <string>
#include <unordered_set>

namespace korvana
{
namespace
{
bool startsWith(juce::String::CharPointerType p, const char* prefix)
{
    const juce::CharPointer_ASCII expected(prefix);
    return p.compareUpTo(expected, int(expected.length())) == 0;
}
} // namespace

XmlTextCheck::Verdict XmlTextCheck::check(const juce::String& text, const Limits& limits)
{
    std::unordered_set<std::string> names;
    int depth = 0;
    auto p = text.getCharPointer();
    while (!p.isEmpty())
    {
        if (p.getAndAdvance() != '<')
            continue;

        const auto first = *p;
        if (first == '!' || first == '?')
        {
            // Comments and CDATA are skipped without counting; every other "<!" is a
            // declaration (DOCTYPE, ENTITY, ELEMENT, ATTLIST, ...). Processing
            // instructions are skipped to their end.
            const bool comment = startsWith(p, "!--");
            const bool cdata = startsWith(p, "![CDATA[");
            if (first == '!' && !comment && !cdata)
                return Verdict::declaration;
            const char* end = comment ? "-->" : cdata ? "]]>" : ">";
            const int found = p.indexOf(juce::CharPointer_ASCII(end));
            if (found < 0)
                return Verdict::fine; // unterminated: the parser fails on it at once
            p += found;
            continue;
        }

        // Outside quotes, every word of a tag is a name (the tag's, an attribute's):
        // JUCE keeps each distinct one in a global pool that grows by insertion into
        // a sorted array, and looks attributes up one by one.
        const bool closing = first == '/';
        juce::juce_wchar quote = 0, previous = 0;
        const char* wordStart = nullptr;
        int words = 0;
        while (!p.isEmpty())
        {
            const char* here = p.getAddress();
            const auto c = p.getAndAdvance();
            const bool endsWord = quote != 0 || c == '"' || c == '\'' || c == '=' || c == '/' ||
                                  c == '>' || juce::CharacterFunctions::isWhitespace(c);
            if (endsWord && wordStart != nullptr)
            {
                names.emplace(wordStart, here);
                wordStart = nullptr;
                if (++words > limits.maxAttributes + 1 || int(names.size()) > limits.maxNames)
                    return Verdict::tooManyNames;
            }
            else if (!endsWord && wordStart == nullptr)
            {
                wordStart = here;
            }

            if (quote != 0)
            {
                if (c == quote)
                    quote = 0;
            }
            else if (c == '"' || c == '\'')
            {
                quote = c;
            }
            else if (c == '>')
            {
                break;
            }
            previous = c;
        }

        if (closing)
            depth = juce::jmax(0, depth - 1);
        else if (previous != '/' && ++depth > limits.maxNesting)
            return Verdict::tooDeep;
    }
    return Verdict::fine;
}

bool XmlTextCheck::hasLaterInstruction(const juce::String& text)
{
    const int declaration = text.trimStart().startsWith("<?") ? text.indexOf("<?") : -1;
    return text.indexOf(declaration + 1, "<?") >= 0;
}

} // namespace korvana
