#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <memory>

namespace korvana
{

class HelpBrowserComponent;
class HelpLinks;
class KorvanaApplication;
class KorvanaDialog;
class PreferencesComponent;

/** The application's own dialogs (about, preferences, document settings, help and
    release notes) and the help's links. Made at start-up in two steps, so that the
    everyday parts can come between them as they always did, and shown by the
    commands. Message thread. */
class ApplicationDialogs
{
public:
    /** Makes the help, its links and the about dialog. */
    explicit ApplicationDialogs(KorvanaApplication& application);
    /** Closes the dialogs; the help's links go first. */
    ~ApplicationDialogs();

    /** Makes the preferences and document settings dialogs; the stored preferences
        reach the trackers, the executor and the hotkeys this way. */
    void createSettingsDialogs();

    void showAbout();
    /** Shows the preferences as they are stored now. */
    void showPreferences();
    void showDocumentSettings();
    void showHelp();
    void showReleaseNotes();

    HelpLinks& getHelpLinks() noexcept { return *helpLinks; }
    /** Every dialog made so far. */
    std::array<KorvanaDialog*, 5> getDialogs() const noexcept;

    /** The buttons of the application's dialog windows. */
    static constexpr int dialogButtons =
        juce::DocumentWindow::minimiseButton | juce::DocumentWindow::closeButton;

private:
    void createHelp();
    static void show(KorvanaDialog* dialog);

    KorvanaApplication& application;
    std::unique_ptr<HelpLinks> helpLinks;
    HelpBrowserComponent* helpBrowser = nullptr; // inside helpDialog
    std::unique_ptr<KorvanaDialog> aboutDialog, preferencesDialog, documentSettingsDialog,
        helpDialog, releaseNotesDialog;
    PreferencesComponent* preferencesPanel = nullptr; // the content of preferencesDialog

    JUCE_DECLARE_NON_COPYABLE(ApplicationDialogs)
};

} // namespace korvana
