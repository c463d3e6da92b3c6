/*
 * Builds the main window's content: the editor held by an EditorStage inside a scrolling viewport,
 * a banner label for a missing controller or a tracking problem, and a small grey source label.
 * Controller state can arrive on any thread through controllerStateChanged, which posts a
 * MainComponentMessage that handleMessage applies on the message thread. The tracking-status
 * callback is polled by a timer that followWindow runs only while this component and its top-level
 * component are visible on the desktop. updateStatus merges both inputs into label text and
 * visibility. The document listener keeps the stage's background picture current.
 */
#include "app/MainComponent.h"

#include "app/EditorStage.h"
#include "document/KorvanaDocument.h"

namespace korvana
{

namespace
{
// Carries the connected flag, as 1 or 0, from controllerStateChanged to handleMessage on the
// message thread.
class MainComponentMessage : public juce::Message
{
public:
    explicit MainComponentMessage(juce::int64 connectedFlag)
        : parameter(connectedFlag)
    {
    }

    const int kind = 0;
    const juce::int64 parameter;
};

constexpr int editorWidth = 1280;
constexpr int editorHeight = 720;
constexpr int bannerHeight = 26;

// Marked for translation but translated only where it is used, so the text follows the language
// active at that moment.
const char* const connectRequest = NEEDS_TRANS(
    "Please connect your Leap Motion Controller and make sure the Leap Motion software is "
    "running.");
} // namespace

MainComponent::MainComponent(KorvanaDocument& doc, Options options)
    : document(&doc)
    , editorListener(options.editorListener)
    , openDocument(std::move(options.openDocument))
    , trackingStatus(std::move(options.trackingStatus))
{
    auto editor = std::move(options.editor);
    // With no editor given, a blank 1280 by 720 component is used, so the stage and getEditor
    // never work on null.
    if (editor == nullptr)
    {
        editor = std::make_unique<juce::Component>("editor area");
        editor->setSize(editorWidth, editorHeight);
    }

    auto holder = std::make_unique<EditorStage>(std::move(editor));
    // The raw pointer stays valid because the viewport is told to delete the holder and lives
    // exactly as long as this component.
    stage = holder.get();
    viewport.setScrollBarsShown(true, true);
    viewport.setViewedComponent(holder.release(), true);
    viewport.setSize(contentWidth, contentHeight);
    viewport.setScrollBarThickness(10);
    // Both bars hide themselves while the editor fits.
    viewport.getVerticalScrollBar().setAutoHide(true);
    viewport.getHorizontalScrollBar().setAutoHide(true);
    addAndMakeVisible(viewport);

    // Registered only when given, and removed again in the destructor under the same check.
    if (editorListener != nullptr)
        doc.addDocumentListener(editorListener);

    // Added hidden, and only updateStatus shows it. A window may reparent it beside its menus,
    // after which resized here no longer positions it.
    addChildComponent(disconnectedLabel);
    // The size is set first because the banner's width is taken from getWidth on the next lines.
    setSize(contentWidth, contentHeight);
    disconnectedLabel.setFont(options.bannerFont);
    disconnectedLabel.setSize(getWidth(), bannerHeight);
    disconnectedLabel.setColour(juce::Label::backgroundColourId, juce::Colour(152, 20, 20));
    disconnectedLabel.setColour(juce::Label::textColourId, juce::Colour(237, 237, 237));
    disconnectedLabel.setJustificationType(juce::Justification::centred);
    disconnectedLabel.setMinimumHorizontalScale(0.6f);
    disconnectedLabel.setText(juce::translate(connectRequest), juce::dontSendNotification);

    // Small and grey in the corner above the editor's right column, on the editor's
    // own black.
    addChildComponent(sourceLabel);
    sourceLabel.setComponentID("trackingSource");
    sourceLabel.setFont(juce::Font(options.bannerFont).withHeight(14.0f));
    sourceLabel.setColour(juce::Label::backgroundColourId, juce::Colours::black);
    sourceLabel.setColour(juce::Label::textColourId, juce::Colour(160, 160, 160));
    sourceLabel.setJustificationType(juce::Justification::centredRight);
    // Called here as well as on hierarchy changes, so the timer also starts when this component is
    // built already inside a shown window.
    followWindow();

    doc.addDocumentListener(this);
    stage->getEditor().setWantsKeyboardFocus(true);
}

MainComponent::~MainComponent()
{
    // The timer is stopped before teardown, so no status poll runs on a half-destroyed component.
    stopTimer();
    if (window != nullptr)
        window->removeComponentListener(this);
    if (document != nullptr)
    {
        if (editorListener != nullptr)
            document->removeDocumentListener(editorListener);
        document->removeDocumentListener(this);
    }
}

void MainComponent::paint(juce::Graphics& g)
{
    // The stage draws the background picture behind the editor, at its scale.
    g.fillAll(juce::Colours::black);
}

void MainComponent::resized()
{
    // Without a window that gives the banner a place of its own (the menu bar's
    // free part), it runs across the top.
    if (disconnectedLabel.getParentComponent() == this && disconnectedLabel.isVisible())
        disconnectedLabel.setBounds(0, 0, getWidth(), bannerHeight);
    viewport.setBounds(getLocalBounds());
    sourceLabel.setBounds(getWidth() - 430, 2, 420, 18);
    stage->fitInto(getWidth(), getHeight());
}

bool MainComponent::isScrolling() const
{
    // The const_cast is needed only because the scroll bar getters are not const. Nothing is
    // changed.
    auto& view = const_cast<juce::Viewport&>(viewport);
    return view.getVerticalScrollBar().isVisible() || view.getHorizontalScrollBar().isVisible();
}

juce::Component* MainComponent::getEditor() const noexcept
{
    return &stage->getEditor();
}

void MainComponent::documentOpened(KorvanaDocument* doc)
{
    // The destructor removes both listeners from whichever document this points to last.
    document = doc;
}

void MainComponent::documentChanged(KorvanaDocument* doc)
{
    if (doc == nullptr)
        return;
    // The image is kept as well as passed to the stage, so getBackgroundImage can return it.
    backgroundImage = doc->getDocumentConfig().getBackgroundImage();
    stage->setBackground(backgroundImage);
}

void MainComponent::documentClosing(KorvanaDocument*) {}

void MainComponent::controllerStateChanged(bool isConnected)
{
    // Posting moves the change to the message thread, where the labels may be touched. The message
    // is handed to the message loop.
    postMessage(new MainComponentMessage(isConnected ? 1 : 0));
}

void MainComponent::handleMessage(const juce::Message& message)
{
    if (auto* state = dynamic_cast<const MainComponentMessage*>(&message))
    {
        connected = state->parameter != 0;
        // stateKnown stays false until the first report, which keeps the banner hidden before
        // then.
        stateKnown = true;
        updateStatus();
    }
}

void MainComponent::visibilityChanged()
{
    followWindow();
}

void MainComponent::parentHierarchyChanged()
{
    followWindow();
}

void MainComponent::componentVisibilityChanged(juce::Component&)
{
    followWindow();
}

void MainComponent::componentBeingDeleted(juce::Component& gone)
{
    // Once the window is being deleted it is no longer listened to, and the destructor then skips
    // it.
    gone.removeComponentListener(this);
    if (window == &gone)
        window = nullptr;
}

void MainComponent::followWindow()
{
    // getTopLevelComponent returns this component itself when it has no parent. The listener moves
    // whenever the top level changes, for example when this is put into a window.
    auto* top = getTopLevelComponent();
    if (top != window)
    {
        if (window != nullptr)
            window->removeComponentListener(this);
        window = top;
        if (window != nullptr)
            window->addComponentListener(this);
    }

    // Polling needs a status callback, this component visible, and the top-level component both
    // visible and on the desktop.
    const bool shown =
        trackingStatus && isVisible() && window->isVisible() && window->isOnDesktop();
    // When the timer already matches, repeated visibility events do not restart it or poll again.
    if (shown == isTimerRunning())
        return;
    if (!shown)
        return stopTimer();
    startTimer(statusIntervalMs);
    updateStatus(); // what changed while hidden
}

void MainComponent::timerCallback()
{
    // A hidden window has nothing to show; it catches up when it is shown again.
    if (isShowing())
        updateStatus();
}

void MainComponent::updateStatus()
{
    // With no callback, a default-constructed TrackingStatusText is used. Whenever status.problem
    // is false, the banner falls back to the connect request.
    const auto status = trackingStatus ? trackingStatus() : TrackingStatusText{};
    const auto text = status.problem ? status.banner : juce::translate(connectRequest);
    if (disconnectedLabel.getText() != text)
        disconnectedLabel.setText(text, juce::dontSendNotification);
    if (disconnectedLabel.getTooltip() != status.details)
        disconnectedLabel.setTooltip(status.details);
    if (sourceLabel.getText() != status.source)
        sourceLabel.setText(status.source, juce::dontSendNotification);

    // Only what changes is touched: this runs twice a second.
    // Nothing shows before the first report of the controller state.
    const bool showBanner = stateKnown && (!connected || status.problem);
    // Example: connected with no problem and a source text shows only the source line.
    // Disconnected, after the first report, shows only the banner. Connected with a problem shows
    // the banner and hides the source line.
    const bool showSource = connected && !status.problem && status.source.isNotEmpty();
    if (showBanner == disconnectedLabel.isVisible() && showSource == sourceLabel.isVisible())
        return;
    disconnectedLabel.setVisible(showBanner);
    sourceLabel.setVisible(showSource);
    if (showBanner)
        disconnectedLabel.toFront(false);
    // resized lays out the banner while it sits in this component. When another component holds
    // it, that holder's resized places it instead.
    resized();
    if (auto* holder = disconnectedLabel.getParentComponent(); holder != nullptr && holder != this)
        holder->resized();
}

bool MainComponent::isInterestedInFileDrag(const juce::StringArray& files)
{
    // One .kvn file among the dragged files is enough to accept the drag.
    for (const auto& file : files)
        if (juce::File(file).hasFileExtension(".kvn"))
            return true;
    return false;
}

void MainComponent::filesDropped(const juce::StringArray& files, int, int)
{
    if (!openDocument)
        return;
    // Tries the files from last to first and stops at the first one that openDocument accepts, so
    // at most one document opens per drop.
    for (int i = files.size(); --i >= 0;)
        if (openDocument(juce::File(files[i])))
            return;
}

} // namespace korvana
