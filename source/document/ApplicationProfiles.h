#pragma once

#include <juce_core/juce_core.h>

namespace korvana
{

/** Which profile (.kvn) goes with which program: rules, tried in order, that match
    a window's class or a program's executable name exactly as typed, and a profile
    for every other program. Stored in the preferences under "applicationProfiles"
    as XML: <applicationProfiles other="PATH"><rule program="NAME" profile="PATH"/>
    ...</applicationProfiles>. */
class ApplicationProfiles
{
public:
    static constexpr const char* settingsKey = "applicationProfiles";

    struct Rule
    {
        juce::String program; ///< a window class or an executable name, as typed
        juce::File profile;
        bool operator==(const Rule& o) const
        {
            return program == o.program && profile == o.profile;
        }
    };

    /** What is known of the program that has the focus. */
    struct Program
    {
        juce::String windowInstance, windowClass; ///< the two parts of WM_CLASS
        juce::String executable;                  ///< the executable's file name
        bool operator==(const Program& o) const
        {
            return windowInstance == o.windowInstance && windowClass == o.windowClass &&
                   executable == o.executable;
        }
        bool operator!=(const Program& o) const { return !operator==(o); }
        bool isEmpty() const
        {
            return windowInstance.isEmpty() && windowClass.isEmpty() && executable.isEmpty();
        }
        /** The name a rule would most likely use: the window class, else the
            executable. */
        juce::String getDisplayName() const;
    };

    juce::Array<Rule> rules;
    /** The profile for programs no rule names; a default File for "the profile
        opened by hand". */
    juce::File otherPrograms;

    /** Whether anything follows the focus at all. */
    bool isActive() const { return !rules.isEmpty() || otherPrograms != juce::File(); }

    /** The first rule whose program is exactly one of the program's names. */
    const Rule* findRule(const Program& program) const;

    static ApplicationProfiles load(const juce::PropertySet& settings);
    void save(juce::PropertySet& settings) const;

    bool operator==(const ApplicationProfiles& o) const
    {
        return rules == o.rules && otherPrograms == o.otherPrograms;
    }
};

} // namespace korvana
