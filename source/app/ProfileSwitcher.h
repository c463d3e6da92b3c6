#pragma once

#include "document/ApplicationProfiles.h"

#include <juce_core/juce_core.h>

#include <optional>

namespace korvana
{

/** Switches the open profile to follow the program that has the focus, by the
    rules of ApplicationProfiles. A program without a rule gets the profile for
    every other program or, when none is set, the profile the user last opened by
    hand (a new untitled one when that had no file).

    A profile with unsaved changes is never dropped: the switch waits until it is
    saved (or its changes are undone), then follows the program that has the focus
    by then. The host is told once per wait, so that it can say why the profile
    stays. Message thread. */
class ProfileSwitcher
{
public:
    class Host
    {
    public:
        virtual ~Host() = default;
        /** The open profile's file; a default File for an untitled one. */
        virtual juce::File getOpenProfile() = 0;
        virtual bool hasUnsavedChanges() = 0;
        /** Replaces the open profile with the file's (a new untitled one for a
            default File), as any change of document does; false, with the reason
            in error (translated), when the file could not be read. */
        virtual bool switchTo(const juce::File& profile, juce::String& error) = 0;
        /** A switch happened, waits, or failed: the texts to show (translated). */
        virtual void switched(const juce::String& profileName, const juce::String& program) = 0;
        virtual void waiting(const juce::String& profileName, const juce::String& waitingFor) = 0;
        virtual void failed(const juce::String& message) = 0;
    };

    explicit ProfileSwitcher(Host& host);

    void setProfiles(const ApplicationProfiles& profiles);
    const ApplicationProfiles& getProfiles() const noexcept { return profiles; }

    /** The focus moved to this program (an empty one for no window). */
    void focusChanged(const ApplicationProfiles::Program& program);
    /** The open document was saved, changed or replaced: a waiting switch may go on. */
    void documentStateChanged();
    /** The user opened this profile by hand (a default File for a new untitled one). */
    void openedByHand(const juce::File& profile);

    /** The profile the focused program should have now (as the rules say). */
    juce::File getWantedProfile() const;
    bool isWaiting() const noexcept { return waitingFor.has_value(); }
    /** The program that last had the focus (empty when none was seen). */
    const ApplicationProfiles::Program& getFocusedProgram() const noexcept { return focused; }

    /** How a profile file is named for the user: its file name without extension,
        or the translated "untitled". */
    static juce::String nameOf(const juce::File& profile);

private:
    void follow();

    Host& host;
    ApplicationProfiles profiles;
    ApplicationProfiles::Program focused;
    bool seenProgram = false;
    juce::File byHand;
    std::optional<juce::File> waitingFor;
    juce::File lastFailed;
    bool switching = false;
};

} // namespace korvana
