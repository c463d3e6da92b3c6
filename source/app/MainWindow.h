#pragma once

#include "app/MainComponent.h"
#include "editors/FramePosition.h"
#include "gestures/GestureProcessor.h"

#include <juce_gui_extra/juce_gui_extra.h>

#include <functional>
#include <memory>

namespace korvana
{

class KorvanaDocument;

/** The configuration window: the main component under a menu bar inside the window,
    with the native title bar. Closing it only hides it (and with it its task-bar
    entry); the program keeps running in the tray. Its position and size, and
    whether the live highlights are on, are kept in the preferences. */
class MainWindow : public juce::DocumentWindow, public juce::MenuBarModel
{
public:
    struct Options
    {
        juce::PropertySet* settings = nullptr;
        juce::RecentlyOpenedFilesList* recentFiles = nullptr;
        juce::ApplicationCommandManager* commandManager = nullptr;
        /** The translated menu names "File", "Edit", "View", "Help". */
        juce::StringArray menuNames;
        /** The main component's options (editor, dropped documents, banner font). */
        MainComponent::Options content;
        /** The editor's gesture-processor side and highlight switch, when there is
            an editor. */
        GestureProcessor* editorProcessor = nullptr;
        std::function<void(bool)> setHighlightsVisible;
        std::function<bool()> areHighlightsVisible;
        /** Opens a recent file through the application; true once accepted. */
        std::function<bool(const juce::File&)> openDocument;
    };

    MainWindow(KorvanaDocument& document, Options options);
    ~MainWindow() override;

    void setVisible(bool shouldBeVisible) override;
    void visibilityChanged() override;
    void resized() override;
    void moved() override;
    void closeButtonPressed() override;

    /** "Korvana" alone for an empty title, else "Korvana - title". */
    void setDocumentTitle(const juce::String& title);

    /** Any thread. */
    void controllerStateChanged(bool connected);

    GestureProcessor* getGestureProcessor() const noexcept { return editorProcessor; }
    MainComponent* getMainComponent() const;

    void setHighlightsVisible(bool visible);
    bool areHighlightsVisible() const;

    // MenuBarModel
    juce::StringArray getMenuBarNames() override;
    juce::PopupMenu getMenuForIndex(int topLevelMenuIndex, const juce::String& menuName) override;
    void menuItemSelected(int menuItemID, int topLevelMenuIndex) override;

private:
    /** While the window is newly shown: back where it was, and on the screen. */
    void settlePlacement();

    Options options;
    GestureProcessor* editorProcessor;
    FramePosition framePosition;
    /** Shown anew: the frame is to be kept on the screen once it is known. */
    bool placementPending = false;
    /** While placement is pending, looks again on each display refresh: the window
        manager makes the frame known without moving the window, as late as it
        gets round to it. */
    std::unique_ptr<juce::VBlankAttachment> placementWatch;
    juce::uint32 placementStarted = 0, lastPlacementLook = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(MainWindow)
};

} // namespace korvana
