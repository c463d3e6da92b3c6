#pragma once

#include "app/TrackingStatusText.h"
#include "document/DocumentListener.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace korvana
{

class EditorStage;
class KorvanaDocument;

/** The content of the main window: the editor on a stage that scales it to the
    window (inside a viewport that scrolls only when the window is too small for
    it), the document's background picture behind it, and a red banner while no
    controller is connected or frames do not come (saying why, when the tracking
    status knows): where the window puts it (beside the menus), or across the top.
    While frames flow, a small line in the top right corner names the service and
    whose gestures are in use. Documents dropped on it are offered to the
    application. */
class MainComponent : public juce::Component,
                      public DocumentListener,
                      private juce::MessageListener,
                      private juce::Timer,
                      private juce::ComponentListener,
                      public juce::FileDragAndDropTarget
{
public:
    static constexpr int contentWidth = 1280;
    static constexpr int contentHeight = 720;

    struct Options
    {
        /** The editor shown in the viewport (owned by it); a blank area of the
            editor's size when null. */
        std::unique_ptr<juce::Component> editor;
        /** The editor's document-listener side, registered with the document. */
        DocumentListener* editorListener = nullptr;
        /** Offers a dropped file to the application; true once one was accepted. */
        std::function<bool(const juce::File&)> openDocument;
        juce::Font bannerFont{20.0f};
        /** What to say about the tracking service, asked twice a second on the
            message thread while the window is shown, and at once when it shows;
            none: the banner only follows the controller state. */
        std::function<TrackingStatusText()> trackingStatus;
    };

    /** How often the tracking status is asked for. */
    static constexpr int statusIntervalMs = 500;

    MainComponent(KorvanaDocument& document, Options options);
    ~MainComponent() override;

    void paint(juce::Graphics&) override;
    void resized() override;

    // DocumentListener
    void documentOpened(KorvanaDocument* document) override;
    void documentChanged(KorvanaDocument* document) override;
    void documentClosing(KorvanaDocument* document) override;

    /** Any thread: the banner follows on the message thread. */
    void controllerStateChanged(bool isConnected);
    bool isBannerVisible() const { return disconnectedLabel.isVisible(); }
    juce::String getBannerText() const { return disconnectedLabel.getText(); }
    /** Whether the tracking status is being asked for (only while shown). */
    bool isFollowingStatus() const { return isTimerRunning(); }
    /** The line naming the service and the gesture source; hidden while none. */
    const juce::Label& getSourceLabel() const noexcept { return sourceLabel; }
    /** The banner, for a window that gives it a place of its own; this component
        still shows and hides it. */
    juce::Label& getBanner() noexcept { return disconnectedLabel; }
    const juce::Image& getBackgroundImage() const noexcept { return backgroundImage; }

    juce::Component* getEditor() const noexcept;
    /** What holds the editor and scales it to the window. */
    EditorStage& getStage() const noexcept { return *stage; }
    /** Whether a scroll bar shows (only in a window too small for the editor at
        its smallest scale). */
    bool isScrolling() const;

    // FileDragAndDropTarget
    bool isInterestedInFileDrag(const juce::StringArray& files) override;
    void filesDropped(const juce::StringArray& files, int x, int y) override;

private:
    void handleMessage(const juce::Message& message) override;
    void timerCallback() override;
    void visibilityChanged() override;
    void parentHierarchyChanged() override;
    // ComponentListener, on the window this is in
    void componentVisibilityChanged(juce::Component&) override;
    void componentBeingDeleted(juce::Component&) override;
    /** Asks for the tracking status only while the window shows. */
    void followWindow();
    /** Shows what the controller state and the tracking status say. */
    void updateStatus();

    KorvanaDocument* document;
    DocumentListener* editorListener;
    std::function<bool(const juce::File&)> openDocument;

    std::function<TrackingStatusText()> trackingStatus;
    bool connected = false;
    bool stateKnown = false;

    juce::Component* window = nullptr; // listened to while this is in it
    juce::Label disconnectedLabel;
    juce::Label sourceLabel;
    juce::Viewport viewport;
    EditorStage* stage = nullptr; // viewed by the viewport
    juce::Image backgroundImage;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(MainComponent)
};

} // namespace korvana
