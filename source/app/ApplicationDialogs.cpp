/*
 * Owns the application's dialog windows and the help links, and builds them in two stages. The
 * constructor makes the help, release notes and about dialogs. createSettingsDialogs makes the
 * preferences and document settings dialogs later, since they need the preferences and the
 * document to exist. The help links' callback steers the help browser and then calls the
 * application's showHelp. Every show method passes through show, which ignores a dialog not yet
 * made.
 */
#include "app/ApplicationDialogs.h"

#include "app/ApplicationPreferences.h"
#include "app/DesktopInput.h"
#include "app/EverydayUse.h"
#include "app/HelpBrowserComponent.h"
#include "app/HelpLinks.h"
#include "app/KorvanaApplication.h"
#include "app/MainWindow.h"
#include "app/ResourceLocations.h"
#include "document/KorvanaDocument.h"
#include "editors/AboutComponent.h"
#include "editors/DocumentSettingsComponent.h"
#include "editors/KorvanaDialog.h"
#include "editors/PreferencesComponent.h"

namespace korvana
{

namespace
{
juce::String withProduct(const char* text)
{
    // Translates first and substitutes afterwards, so translated texts keep the {product}
    // placeholder.
    return juce::translate(text).replace("{product}", "Korvana");
}
} // namespace

ApplicationDialogs::ApplicationDialogs(KorvanaApplication& app)
    : application(app)
{
    // Must run first, because the about text below reads the website from the help links.
    createHelp();

    const auto website = helpLinks->getWebsiteUrl();
    // An http or https website shows its address. Any other scheme, such as a local file, shows a
    // translated label instead.
    const auto linkText = website.getScheme().startsWith("http")
                              ? website.toString(false)
                              : withProduct("{product} help and documentation");
    aboutDialog =
        std::make_unique<KorvanaDialog>(new AboutComponent(linkText, website,
                                                           [this](const juce::URL& address)
                                                           {
                                                               // Checked because the destructor resets the links
                                                               // before the about dialog.
                                                               if (helpLinks != nullptr)
                                                                   helpLinks->open(address);
                                                           }),
                                        application.getMainWindow(), 0, 0, dialogButtons);
    aboutDialog->setName(withProduct("About {product}"));
}

ApplicationDialogs::~ApplicationDialogs()
{
    // Cleared before the links, so a help-links callback during teardown cannot reach the browser
    // inside the help dialog.
    helpBrowser = nullptr;
    helpLinks = nullptr;
    aboutDialog = nullptr;
    preferencesPanel = nullptr;
    preferencesDialog = nullptr;
    documentSettingsDialog = nullptr;
    helpDialog = nullptr;
    releaseNotesDialog = nullptr;
}

void ApplicationDialogs::createHelp()
{
    const ResourceLocations resources;
    const int language = application.getGuiLanguage();
    helpLinks = std::make_unique<HelpLinks>(resources.getHelpIndexUrl(language),
                                            [this](const juce::URL& page)
                                            {
                                                if (helpBrowser != nullptr)
                                                    helpBrowser->goToURL(page);
                                                application.showHelp();
                                            });

    auto* window = application.getMainWindow();
    auto help = std::make_unique<HelpBrowserComponent>(resources.getHelpIndexUrl(language));
    // Taken before release, this raw pointer reaches the browser that the help dialog holds as its
    // content.
    helpBrowser = help.get();
    helpDialog = std::make_unique<KorvanaDialog>(help.release(), window, 960, 720, dialogButtons);
    helpDialog->setName(withProduct("{product} Help"));

    releaseNotesDialog = std::make_unique<KorvanaDialog>(
        new HelpBrowserComponent(resources.getReleaseNotesUrl(language)), window, 960, 600,
        dialogButtons);
    releaseNotesDialog->setName(withProduct("{product} Release Notes"));

    // The help windows grow and shrink in height only, never below 400 pixels.
    for (auto* dialog : {helpDialog.get(), releaseNotesDialog.get()})
        dialog->allowHeightChange(400);
}

void ApplicationDialogs::createSettingsDialogs()
{
    auto& app = application;
    PreferencesComponent::Services services;
    // Each service below asks the application for its part on every call instead of keeping a
    // pointer, so it reaches whatever part is current at that time.
    services.settings = &app.getPreferences()->getSettings();
    services.leapHandler = [&app] { return app.getLeapHandler(); };
    services.systemEvents = [&app] { return app.getSystemEvents(); };
    services.hotKeys = &app.getHotKeys();
    services.isLoginItem = [&app] { return app.getLoginItem().isLoginItem(); };
    services.setLoginItem = [&app](bool on)
    {
        // Refreshing the command states keeps the launchAtLogin tick in step with a change made
        // from the preferences.
        const bool changed = app.getLoginItem().setLoginItem(on);
        app.commandStatusChanged();
        return changed;
    };
    services.getGuiLanguageName = [&app] { return app.getGuiLanguageName(); };
    services.input.getBackend = [&app] { return app.getDesktopInput()->getPreference(); };
    services.input.setBackend = [&app](int backend)
    { app.getDesktopInput()->setPreference(backend); };
    services.input.reconnect = [&app] { app.getDesktopInput()->reconnect(); };
    services.input.getBackendText = [&app] { return app.getDesktopInput()->getBackendText(); };
    services.input.getReasonText = [&app] { return app.getDesktopInput()->getReasonText(); };
    services.input.getHotKeyText = [&app] { return app.getDesktopInput()->getHotKeyText(); };
    services.input.hasWarning = [&app] { return app.getDesktopInput()->hasWarning(); };
    services.savePreferences = [&app] { app.savePreferences(); };
    services.showApplicationProfiles = [&app] { app.getEverydayUse()->showApplicationProfiles(); };
    // The raw panel pointer is kept for showPreferences, which reloads the panel each time.
    preferencesPanel = new PreferencesComponent(std::move(services));
    preferencesDialog =
        std::make_unique<KorvanaDialog>(preferencesPanel, app.getMainWindow(), 0, 0, dialogButtons);
    preferencesDialog->setName(juce::translate("Preferences"));
    // The way the stored preferences reach the trackers, the executor and the hotkeys.
    preferencesPanel->loadPreferences();

    auto* settingsPanel = new DocumentSettingsComponent();
    documentSettingsDialog =
        std::make_unique<KorvanaDialog>(settingsPanel, app.getMainWindow(), 0, 0, dialogButtons);
    documentSettingsDialog->setName(juce::translate("Document Settings"));
    // The panel listens to the document that is current at this moment.
    app.getDocument()->addDocumentListener(settingsPanel);
}

std::array<KorvanaDialog*, 5> ApplicationDialogs::getDialogs() const noexcept
{
    // Entries for dialogs not yet made are null; before createSettingsDialogs, the preferences and
    // document settings slots are null.
    return {aboutDialog.get(), preferencesDialog.get(), documentSettingsDialog.get(),
            helpDialog.get(), releaseNotesDialog.get()};
}

void ApplicationDialogs::showAbout()
{
    show(aboutDialog.get());
}

void ApplicationDialogs::showPreferences()
{
    if (preferencesPanel != nullptr)
        preferencesPanel->loadPreferences();
    show(preferencesDialog.get());
}

void ApplicationDialogs::showDocumentSettings()
{
    show(documentSettingsDialog.get());
}

void ApplicationDialogs::showHelp()
{
    show(helpDialog.get());
}

void ApplicationDialogs::showReleaseNotes()
{
    show(releaseNotesDialog.get());
}

void ApplicationDialogs::show(KorvanaDialog* dialog)
{
    // A dialog not yet made is skipped, so commands that arrive before createSettingsDialogs do
    // nothing.
    if (dialog == nullptr)
        return;
    dialog->setVisible(true);
    // toFront(true) also asks for the keyboard focus, so the content can then take it.
    dialog->toFront(true);
    if (auto* content = dialog->getContentComponent())
        content->grabKeyboardFocus();
}

} // namespace korvana
