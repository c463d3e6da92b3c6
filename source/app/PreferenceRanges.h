#pragma once

#include <juce_core/juce_core.h>

namespace korvana
{

/** The numeric preferences with the ranges the preferences panel offers, put in
    range when the settings are loaded.

    Stored values are text anyone can edit. A value that is not a plain number, or
    is not finite (NaN makes a slider's value updates loop without end), is
    removed, so that its default applies; a choice out of its list falls back to
    the default, since its neighbour would be a different choice; any other
    number is clamped to its range. */
class PreferenceRanges
{
public:
    struct Range
    {
        const char* key;
        double minimum;
        double maximum;
        bool wholeNumber;
        /** One of a list (a rule, a position): out of range means the default. */
        bool choice;
    };

    static const Range* begin() noexcept;
    static const Range* end() noexcept;

    /** Puts every numeric preference in the settings in its range. Returns the
        keys it changed or removed. */
    static juce::StringArray apply(juce::PropertySet& settings);

    /** Whether the text is a plain decimal number ("0.5", "-3", "1e-2", with
        surrounding blanks), as opposed to text that only starts with one. */
    static bool isPlainNumber(const juce::String& text);
};

} // namespace korvana
