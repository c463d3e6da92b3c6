/*
 * Writes korvana-replay's JSON lines, counting every item before deciding whether to print it.
 */
#include "ReplayOutput.h"

#include <cmath>
#include <cstdio>

namespace korvana
{

ReplayOutput::ReplayOutput(std::ostream& s, int bits)
    : stream(s)
    , printBits(bits)
{
}

void ReplayOutput::item(Kind kind, const std::string& json)
{
    count(kind);
    if (!wants(kind))
        return;
    std::lock_guard<std::mutex> l(lock);
    stream << json << '\n';
    stream.flush();
}

std::string ReplayOutput::number(double value)
{
    // NaN and infinities become null. Whole values below 1e15 get one decimal (10 gives "10.0");
    // others get nine significant digits.
    if (!std::isfinite(value))
        return "null";
    char text[64];
    if (std::floor(value) == value && std::fabs(value) < 1.0e15)
        std::snprintf(text, sizeof(text), "%.1f", value);
    else
        std::snprintf(text, sizeof(text), "%.9g", value);
    return text;
}

std::string ReplayOutput::quote(const juce::String& text)
{
    return juce::JSON::toString(juce::var(text)).toStdString();
}

} // namespace korvana
