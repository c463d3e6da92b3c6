/*
 * Saves screenshots of the preferences panel, the document settings panel and the hotkey popup,
 * each once in English and once in Korean. SetUp installs the Korean translation table and a
 * KorvanaLookAndFeel built for the language as process-wide defaults. TearDown resets both, so the
 * next run starts clean. Each test fills its panel with fixed values through injected services or
 * a document, then save() writes a snapshot at scales 1 and 2.
 */
#include "PanelTestHelpers.h"
#include "PictureFiles.h"
#include "TestDisplay.h"
#include "TestScreenshots.h"

#include "document/KorvanaDocument.h"
#include "editors/DocumentSettingsComponent.h"
#include "editors/HotKeySelectionComponent.h"
#include "editors/KorvanaLookAndFeel.h"
#include "editors/PopupDialogContentComponent.h"
#include "editors/PopupDialogWindow.h"
#include "editors/PreferencesComponent.h"

#include <gtest/gtest.h>

namespace korvana
{
namespace
{

/** The panels as a person sees them, in English and in Korean (with the program's
    Korean translation table and look and feel), saved for looking at. */
class EditorPanelScreenshotTest : public ::testing::TestWithParam<bool>
{
protected:
    void SetUp() override
    {
        if (!test::hasTestDisplay())
            GTEST_SKIP() << "needs an X display";
        korean = GetParam();
        if (korean)
        {
            // Without the table, the Korean shots would fall back to English text, so its absence
            // stops the test.
            const juce::File table(KORVANA_TRANSLATIONS_DIR "/korvana_trans_ko.txt");
            ASSERT_TRUE(table.existsAsFile());
            // JUCE takes ownership of the mappings passed here; false makes key lookups
            // case-sensitive.
            juce::LocalisedStrings::setCurrentMappings(new juce::LocalisedStrings(table, false));
        }
        lookAndFeel = std::make_unique<KorvanaLookAndFeel>(korean);
        juce::LookAndFeel::setDefaultLookAndFeel(lookAndFeel.get());
    }

    void TearDown() override
    {
        // The default is cleared here, before the fixture's lookAndFeel member is destroyed, so it
        // never points at a deleted object.
        juce::LookAndFeel::setDefaultLookAndFeel(nullptr);
        juce::LocalisedStrings::setCurrentMappings(nullptr);
    }

    void save(juce::Component& panel, const char* name)
    {
        const auto suffix = korean ? "_ko" : "_en";
        for (const float scale : {1.0f, 2.0f})
        {
            // The scale argument renders that many pixels per unit, so the @2x shot is twice the
            // size.
            const auto image = panel.createComponentSnapshot(panel.getLocalBounds(), true, scale);
            const juce::String file =
                juce::String(name) + suffix + (scale > 1.0f ? "@2x" : "") + ".png";
            EXPECT_TRUE(test::saveScreenshot(image, file)) << file;
        }
    }

    bool korean = false;
    std::unique_ptr<KorvanaLookAndFeel> lookAndFeel;
};

TEST_P(EditorPanelScreenshotTest, PreferencesPanel)
{
    juce::PropertySet settings;
    // Hotkeys are stored as space-separated numbers built from JUCE key codes and modifier flags.
    settings.setValue("hotKeyToggleLeftMode", juce::String(juce::KeyPress::F5Key) + " 71 " +
                                                  juce::String(juce::ModifierKeys::shiftModifier));
    settings.setValue("hotKeyToggleActionsActive",
                      "32 65 " + juce::String(juce::ModifierKeys::ctrlModifier |
                                              juce::ModifierKeys::altModifier));
    settings.setValue("hudTransparency", 0.7);
    settings.setValue("dexterityDetection", 5);

    PreferencesComponent::Services services;
    services.settings = &settings;
    // The login item is reported as on and any change as succeeding, so the panel's state stays
    // fixed.
    services.isLoginItem = [] { return true; };
    services.setLoginItem = [](bool) { return true; };
    services.getGuiLanguageName = [this] { return korean ? "Korean" : "Automatic"; };
    // A Wayland desktop without global shortcuts, where the user has not yet answered.
    services.input.getBackend = [] { return 0; };
    services.input.getBackendText = []
    {
        return juce::translate("Desktop portal") + ": " +
               juce::translate("waiting for the desktop's permission");
    };
    services.input.getReasonText = []
    {
        return juce::translate(
            "This is a Wayland session and the desktop portal offers remote desktop input.");
    };
    services.input.getHotKeyText = []
    {
        return juce::translate(
            "Hotkeys work only while an X11 window has the focus. In the desktop's keyboard "
            "settings, bind \"korvana --action NAME\" instead (the help lists the names).");
    };
    PreferencesComponent panel(std::move(services));
    panel.loadPreferences();
    // Pending messages are delivered so that updates posted during loading are drawn.
    test::deliverMessages();
    save(panel, "preferences");
}

TEST_P(EditorPanelScreenshotTest, DocumentSettingsPanel)
{
    KorvanaDocument document{"untitled"};
    // Fixed so the shot shows a background picture and choices that differ from a fresh config.
    document.setDocumentConfig(DocumentConfig()
                                   .withBackgroundImage(test::makeGradientPicture(1280, 720))
                                   .withRightDefaultToTriggerMode(false)
                                   .withLeftTrackFrontMostFinger(true)
                                   .withFingersForOpen(4),
                               false);
    DocumentSettingsComponent panel;
    document.addDocumentListener(&panel);
    save(panel, "document_settings");
    document.removeDocumentListener(&panel);
}

TEST_P(EditorPanelScreenshotTest, HotKeyPopup)
{
    juce::PropertySet settings;
    PreferencesComponent::Services services;
    services.settings = &settings;
    PreferencesComponent panel(std::move(services));
    panel.chooseHotKey(4);
    auto* popup = panel.getHotKeyPopup();
    ASSERT_NE(popup, nullptr);
    auto* selection = popup->getHostedComponent();
    ASSERT_NE(selection, nullptr);
    // Clicking Shift and then keyPress puts a chosen modifier into the shot.
    test::click(test::child<juce::Button>(*selection, "Shift"));
    test::click(test::child<juce::Button>(*selection, "keyPress"));
    save(popup->getPopupContent(), "hotkey_popup");
    // The popup is hidden before the panel goes out of scope.
    popup->setVisible(false);
}

// Test names end in English or Korean instead of the bare parameter values.
INSTANTIATE_TEST_SUITE_P(Languages, EditorPanelScreenshotTest, ::testing::Values(false, true),
                         [](const auto& language)
                         { return language.param ? "Korean" : "English"; });

} // namespace
} // namespace korvana
