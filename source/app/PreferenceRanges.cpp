/*
 * Checks stored numeric preferences against a fixed table of ranges, and rewrites or removes the
 * ones out of line. isPlainNumber decides whether the text is a number and nothing else. apply
 * walks the table, skips keys the settings lack, removes unusable or out-of-list values, clamps
 * and truncates the rest, and returns each key it touched.
 */
#include "app/PreferenceRanges.h"

#include <cmath>

namespace korvana
{
namespace
{
// clang-format off
constexpr PreferenceRanges::Range ranges[] = {
    {"dexterityDetection",     1.0, 7.0,   true,  true},
    {"minimalGestureInterval", 0.0, 2.0,   false, false},
    {"opennessDetection",      1.0, 40.0,  true,  false},
    {"hudTransparency",        0.0, 1.0,   false, false},
    {"hudPosition",            0.0, 5.0,   true,  true},
};
// clang-format on

bool isDigit(juce::juce_wchar c) noexcept
{
    return c >= '0' && c <= '9';
}
} // namespace

const PreferenceRanges::Range* PreferenceRanges::begin() noexcept
{
    return std::begin(ranges);
}

const PreferenceRanges::Range* PreferenceRanges::end() noexcept
{
    return std::end(ranges);
}

bool PreferenceRanges::isPlainNumber(const juce::String& text)
{
    const auto trimmed = text.trim(); // kept alive while its characters are read
    auto p = trimmed.getCharPointer();
    if (*p == '+' || *p == '-')
        ++p;
    int digits = 0;
    for (; isDigit(*p); ++p)
        ++digits;
    if (*p == '.')
        for (++p; isDigit(*p); ++p)
            ++digits;
    // A sign or a point alone, such as "-" or ".", has no digits and is refused.
    if (digits == 0)
        return false;
    if (*p == 'e' || *p == 'E')
    {
        ++p;
        if (*p == '+' || *p == '-')
            ++p;
        // No preference needs an exponent of five digits; longer ones overflow
        // JUCE's number reading.
        int exponentDigits = 0;
        for (; isDigit(*p); ++p)
            ++exponentDigits;
        if (exponentDigits == 0 || exponentDigits > 4)
            return false;
    }
    // Anything left after the number makes the text not plain: "12abc" stops at 'a' and is
    // refused.
    return p.isEmpty();
}

juce::StringArray PreferenceRanges::apply(juce::PropertySet& settings)
{
    juce::StringArray changed;
    for (const auto& range : ranges)
    {
        if (!settings.containsKey(range.key))
            continue;

        const auto text = settings.getValue(range.key);
        const bool plain = isPlainNumber(text);
        const double value = plain ? text.getDoubleValue() : 0.0;
        // Four exponent digits still pass isPlainNumber, so "1e9999" reads as infinity and is
        // removed here.
        if (!plain || !std::isfinite(value) ||
            (range.choice && (value < range.minimum || value > range.maximum)))
        {
            settings.removeValue(range.key);
            changed.add(range.key);
            continue;
        }

        // Example for opennessDetection (1 to 40, whole): "2.7" clamps to 2.7, truncates to 2,
        // differs and is stored as 2. "40" comes out equal and is left untouched.
        double kept = juce::jlimit(range.minimum, range.maximum, value);
        if (range.wholeNumber)
            kept = std::trunc(kept);
        if (kept == value)
            continue;
        if (range.wholeNumber)
            settings.setValue(range.key, int(kept));
        else
            settings.setValue(range.key, kept);
        changed.add(range.key);
    }
    return changed;
}

} // namespace korvana
