#include "actions/platform/Launcher.h"

namespace korvana
{

Launcher::Launcher(juce::String openerToUse)
    : opener(std::move(openerToUse))
{
}

bool Launcher::open(const juce::String&) const
{
    return false;
}

juce::StringArray Launcher::argumentsFor(const juce::String& target) const
{
    return {opener, target};
}

bool Launcher::startDetached(const juce::StringArray&)
{
    return false;
}

juce::String Launcher::findOnPath(const juce::String&)
{
    return {};
}

} // namespace korvana
