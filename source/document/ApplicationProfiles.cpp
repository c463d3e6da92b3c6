/*
 * Maps the focused program to a profile and moves the rules to and from the preferences. load
 * parses the stored XML, skipping rules whose trimmed program is empty and turning paths that are
 * not absolute into a default File. save writes the same shape back, and findRule walks the rules
 * in stored order, so a load followed by a save keeps that order.
 */
#include "document/ApplicationProfiles.h"

namespace korvana
{

juce::String ApplicationProfiles::Program::getDisplayName() const
{
    // An empty class falls through to the executable, then to the instance name, which may itself
    // be empty.
    if (windowClass.isNotEmpty())
        return windowClass;
    if (executable.isNotEmpty())
        return executable;
    return windowInstance;
}

const ApplicationProfiles::Rule* ApplicationProfiles::findRule(const Program& program) const
{
    for (const auto& rule : rules)
    {
        const auto& name = rule.program;
        // Skipping empty names keeps such a rule from matching a program whose names are all
        // empty.
        if (name.isEmpty())
            continue;
        // Case-sensitive whole-string comparison, and the first rule in list order wins, so a
        // later rule naming the same program is never reached.
        if (name == program.windowClass || name == program.windowInstance ||
            name == program.executable)
            return &rule;
    }
    return nullptr;
}

ApplicationProfiles ApplicationProfiles::load(const juce::PropertySet& settings)
{
    ApplicationProfiles profiles;
    const auto xml = settings.getXmlValue(settingsKey);
    // A missing value, or one stored under another tag, yields empty profiles, which isActive
    // reports as inactive.
    if (xml == nullptr || !xml->hasTagName(settingsKey))
        return profiles;

    // Only absolute paths become files; anything else becomes a default File, the value save
    // leaves out or writes as an empty attribute.
    const auto file = [](const juce::String& path)
    { return juce::File::isAbsolutePath(path) ? juce::File(path) : juce::File(); };
    profiles.otherPrograms = file(xml->getStringAttribute("other"));
    for (const auto* rule : xml->getChildWithTagNameIterator("rule"))
    {
        const auto program = rule->getStringAttribute("program").trim();
        if (program.isNotEmpty())
            profiles.rules.add({program, file(rule->getStringAttribute("profile"))});
    }
    return profiles;
}

void ApplicationProfiles::save(juce::PropertySet& settings) const
{
    juce::XmlElement xml(settingsKey);
    // An absent attribute is read back by load as a default File, so leaving it out round-trips.
    if (otherPrograms != juce::File())
        xml.setAttribute("other", otherPrograms.getFullPathName());
    for (const auto& rule : rules)
    {
        auto* element = xml.createNewChildElement("rule");
        element->setAttribute("program", rule.program);
        element->setAttribute("profile", rule.profile == juce::File()
                                             ? juce::String()
                                             : rule.profile.getFullPathName());
    }
    settings.setValue(settingsKey, &xml);
}

} // namespace korvana
