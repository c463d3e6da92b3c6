/*
 * Decides from the profile rules and the focused program which profile file should be open, and
 * asks the host to switch to it. Each entry point updates its state and calls follow(). follow()
 * then switches, waits while the open profile has unsaved changes, or remembers a failure so that
 * the same message is not repeated.
 */
#include "app/ProfileSwitcher.h"

namespace korvana
{

ProfileSwitcher::ProfileSwitcher(Host& h)
    : host(h)
{
}

juce::String ProfileSwitcher::nameOf(const juce::File& profile)
{
    return profile == juce::File() ? juce::translate("untitled")
                                   : profile.getFileNameWithoutExtension();
}

void ProfileSwitcher::setProfiles(const ApplicationProfiles& newProfiles)
{
    if (newProfiles == profiles)
        return;
    const bool wasActive = profiles.isActive();
    profiles = newProfiles;
    // On becoming active, the profile open at that moment is taken as the by-hand fallback.
    if (!wasActive && profiles.isActive())
        byHand = host.getOpenProfile(); // what "every other program" falls back to
    // A new set of rules gives a failed profile another try.
    lastFailed = juce::File();
    follow();
}

void ProfileSwitcher::focusChanged(const ApplicationProfiles::Program& program)
{
    // No window (a desktop, or a native Wayland window that X cannot name): the
    // profile stays as it is.
    if (program.isEmpty())
        return;
    if (seenProgram && program == focused)
        return;
    focused = program;
    seenProgram = true;
    lastFailed = juce::File();
    follow();
}

void ProfileSwitcher::documentStateChanged()
{
    if (waitingFor.has_value() && !host.hasUnsavedChanges())
        follow();
}

void ProfileSwitcher::openedByHand(const juce::File& profile)
{
    // The switch's own document replacement must not be taken as the user's choice.
    if (switching)
        return;
    byHand = profile;
    waitingFor.reset();
}

juce::File ProfileSwitcher::getWantedProfile() const
{
    if (const auto* rule = profiles.findRule(focused); rule != nullptr)
        return rule->profile;
    if (profiles.otherPrograms != juce::File())
        return profiles.otherPrograms;
    return byHand;
}

void ProfileSwitcher::follow()
{
    // Nothing happens before any program was seen, and the switching flag stops follow() from
    // re-entering through callbacks made during switchTo.
    if (!profiles.isActive() || !seenProgram || switching)
        return;

    const auto wanted = getWantedProfile();
    const auto open = host.getOpenProfile();
    if (wanted == open)
    {
        waitingFor.reset();
        return;
    }
    if (wanted == lastFailed && wanted != juce::File())
        return; // said once already; the next focus change tries again

    if (host.hasUnsavedChanges())
    {
        // The host hears once for each wanted profile. For example, while waiting for A, a focus
        // move to a program that wants B reports again.
        if (!waitingFor.has_value() || *waitingFor != wanted)
        {
            waitingFor = wanted;
            host.waiting(nameOf(wanted), nameOf(open));
        }
        return;
    }
    waitingFor.reset();

    juce::String error;
    switching = true;
    const bool done = host.switchTo(wanted, error);
    switching = false;
    if (!done)
    {
        lastFailed = wanted;
        host.failed(error);
        return;
    }
    host.switched(nameOf(wanted), focused.getDisplayName());
}

} // namespace korvana
