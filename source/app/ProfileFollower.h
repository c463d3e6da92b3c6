#pragma once

#include "app/ProfileSwitcher.h"

#include <functional>
#include <memory>

namespace korvana
{

class ActiveWindowWatcher;
class DocumentHost;
class KorvanaDocument;
class ProfileNotice;

/** Profiles per application, put together: the focus watcher, the switcher that
    follows it, the notification window that says which profile became active
    (or why it waits), and the tray icon's tooltip. Profiles are read quietly: a
    switch does not change the recently opened files. Message thread. */
class ProfileFollower : private ProfileSwitcher::Host
{
public:
    struct Options
    {
        /** The open document. */
        std::function<KorvanaDocument*()> document;
        /** Makes a document the open one, the way every replacement goes (what
            the old one holds is let go first). */
        std::function<void(std::unique_ptr<KorvanaDocument>)> replaceDocument;
        /** The host given to the profiles read. */
        DocumentHost* documentHost = nullptr;
        /** Lifts the notification window above everything. */
        std::function<void(void*)> liftWindow;
        /** Whether notification windows are wanted ("showNotificationHud"). */
        std::function<bool()> showNotices;
        /** Sets the tray icon's tooltip. */
        std::function<void(const juce::String&)> setToolTip;
        /** Start watching the focus (off for tests that feed it themselves). */
        bool watchFocus = true;
    };

    explicit ProfileFollower(Options options);
    ~ProfileFollower() override;

    void setProfiles(const ApplicationProfiles& profiles);
    /** The open document was replaced (by hand, or by a switch). */
    void documentReplaced();
    /** The open document was saved or changed. */
    void documentStateChanged();
    /** As if the focus moved to this program. */
    void focusChanged(const ApplicationProfiles::Program& program);

    ProfileSwitcher& getSwitcher() noexcept { return switcher; }
    ProfileNotice& getNotice() noexcept { return *notice; }

    /** The tray tooltip for a profile and the program it follows. */
    static juce::String toolTipFor(const juce::String& profileName, const juce::String& program);

private:
    // ProfileSwitcher::Host
    juce::File getOpenProfile() override;
    bool hasUnsavedChanges() override;
    bool switchTo(const juce::File& profile, juce::String& error) override;
    void switched(const juce::String& profileName, const juce::String& program) override;
    void waiting(const juce::String& profileName, const juce::String& waitingFor) override;
    void failed(const juce::String& message) override;

    void notify(const juce::String& title, const juce::String& detail);
    void updateToolTip();

    Options options;
    ProfileSwitcher switcher;
    std::unique_ptr<ProfileNotice> notice;
    std::unique_ptr<ActiveWindowWatcher> watcher;
};

} // namespace korvana
