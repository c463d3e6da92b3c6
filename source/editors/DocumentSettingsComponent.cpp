/*
 * Keeps a settings panel in step with one document and writes every edit back to it. The document
 * pointer is set by documentOpened and documentChanged and cleared by documentClosing.
 * documentChanged copies the config into the controls without notifications, while clicks and
 * slider moves build a new DocumentConfig from the current one and pass it to store. Four on/off
 * settings share one table-driven path, where each RadioPair holds a getter, a with-function and
 * which of its two buttons means on. A background picture goes from browse to the chooser callback
 * to useBackgroundPicture, then to store or a warning.
 */
#include "editors/DocumentSettingsComponent.h"

#include "document/KorvanaDocument.h"
#include "editors/BackgroundPicture.h"
#include "editors/PanelStyle.h"

namespace korvana
{

DocumentSettingsComponent::DocumentSettingsComponent(Options optionsToUse)
    : options(std::move(optionsToUse))
{
    setName(juce::translate("Document Settings"));

    PanelStyle::group(*this, visualGroup, "Visual settings");
    PanelStyle::group(*this, gestureGroup, "Gesture settings");
    PanelStyle::label(*this, backgroundLabel, "Background image:");
    PanelStyle::button(*this, clearButton, "Clear", this);
    PanelStyle::button(*this, browseButton, "Browse...", this);
    // Disabled until a document with a background picture is shown; documentChanged sets it from
    // the config.
    clearButton.setEnabled(false);
    clearButton.setComponentID("clear");
    browseButton.setComponentID("browse");

    // One row per RadioPair, in the same order as pairs. secondMeansOn is false where the first
    // button stands for the getter being true, and true where the second does.
    struct PairText
    {
        const char *label, *first, *second, *firstId, *secondId;
        bool (DocumentConfig::*get)() const noexcept;
        DocumentConfig (DocumentConfig::*with)(bool) const;
        bool secondMeansOn;
    };
    static constexpr PairText pairTexts[] = {
        {"Default left hand mode:", "Trigger Mode", "Steering Mode", "leftTrigger", "leftSteering",
         &DocumentConfig::getLeftDefaultToTriggerMode,
         &DocumentConfig::withLeftDefaultToTriggerMode, false},
        {"Default right hand mode:", "Trigger Mode", "Steering Mode", "rightTrigger",
         "rightSteering", &DocumentConfig::getRightDefaultToTriggerMode,
         &DocumentConfig::withRightDefaultToTriggerMode, false},
        {"Left hand moves with:", "Hand palm", "Frontmost finger", "leftPalm", "leftFinger",
         &DocumentConfig::getLeftTrackFrontMostFinger,
         &DocumentConfig::withLeftTrackFrontMostFinger, true},
        {"Right hand moves with:", "Hand palm", "Frontmost finger", "rightPalm", "rightFinger",
         &DocumentConfig::getRightTrackFrontMostFinger,
         &DocumentConfig::withRightTrackFrontMostFinger, true},
    };
    // pairs and pairTexts both hold four entries, so index i matches one to the other. Both
    // buttons of a pair get the same number, i + 1, and no two pairs share one.
    for (size_t i = 0; i < pairs.size(); ++i)
    {
        auto& pair = pairs[i];
        const auto& text = pairTexts[i];
        PanelStyle::label(*this, pair.label, text.label);
        PanelStyle::toggle(*this, pair.first, text.first, this, int(i) + 1);
        PanelStyle::toggle(*this, pair.second, text.second, this, int(i) + 1);
        pair.first.setComponentID(text.firstId);
        pair.second.setComponentID(text.secondId);
        pair.get = text.get;
        pair.with = text.with;
        pair.secondMeansOn = text.secondMeansOn;
    }

    PanelStyle::label(*this, fingersLabel, "Fingers for open hand:");
    PanelStyle::barSlider(*this, fingersSlider, 1.0, 5.0, 1.0, 3.0, this);
    fingersSlider.setComponentID("fingersForOpen");
    fingersSlider.setValue(3.0, juce::dontSendNotification);

    PanelStyle::button(*this, okButton, "OK", this);
    okButton.setComponentID("ok button");
    okButton.setName("ok button");

    setSize(360, 461);
}

DocumentSettingsComponent::~DocumentSettingsComponent()
{
    // Stops listening to the last document seen; that pointer is cleared when its document closes,
    // so a closed document is not touched here.
    if (document != nullptr)
        document->removeDocumentListener(this);
}

juce::String DocumentSettingsComponent::getInvalidPictureTitle()
{
    return juce::translate("Invalid image file");
}

juce::String DocumentSettingsComponent::getInvalidPictureMessage()
{
    return juce::translate("The image file you selected couldn't be read.\n\nMake sure that it's a "
                           "PNG, JPEG or GIF file.\n\nDimensions that are multiples of 1280x720 "
                           "pixels\nwill give the best results.");
}

//==============================================================================
void DocumentSettingsComponent::documentOpened(KorvanaDocument* openedDocument)
{
    document = openedDocument;
}

void DocumentSettingsComponent::documentChanged(KorvanaDocument* changedDocument)
{
    // A null document is ignored and the last one stays current.
    if (changedDocument == nullptr)
        return;
    document = changedDocument;

    const auto settings = document->getDocumentConfig();
    clearButton.setEnabled(settings.getBackgroundImage().isValid());
    for (auto& pair : pairs)
    {
        // Exactly one button of each pair shows on. For the left mode pair (secondMeansOn false)
        // with trigger mode true, first gets true != false, which is on, and second gets true ==
        // false, which is off. For a palm/finger pair (secondMeansOn true) with tracking true,
        // first is off and second is on.
        const bool on = (settings.*pair.get)();
        pair.first.setToggleState(on != pair.secondMeansOn, juce::dontSendNotification);
        pair.second.setToggleState(on == pair.secondMeansOn, juce::dontSendNotification);
    }
    // Showing a value never stores it: a document holding a count outside the
    // slider's range is not changed by being looked at.
    fingersSlider.setValue(settings.getFingersForOpen(), juce::dontSendNotification);
}

void DocumentSettingsComponent::documentClosing(KorvanaDocument* closingDocument)
{
    // Only the document this panel shows is forgotten; closing another one leaves it.
    if (closingDocument == document)
        document = nullptr;
}

//==============================================================================
void DocumentSettingsComponent::store(const DocumentConfig& config)
{
    // Every edit ends here; without a document it is dropped.
    if (document != nullptr)
        document->setDocumentConfig(config, true);
}

void DocumentSettingsComponent::buttonClicked(juce::Button* button)
{
    // OK closes the window even when no document is shown; all other buttons need one.
    if (button == &okButton)
    {
        closeWindow();
        return;
    }
    if (document == nullptr)
        return;

    if (button == &clearButton)
    {
        store(document->getDocumentConfig().withBackgroundImage({}));
        return;
    }
    if (button == &browseButton)
    {
        browseForPicture();
        return;
    }

    for (auto& pair : pairs)
    {
        if (button != &pair.first && button != &pair.second)
            continue;
        // Trace: turning "Steering Mode" on (second button, secondMeansOn false) gives
        // buttonMeansOn false and on = (false == true) = false, so trigger mode is off. If its
        // partner "Trigger Mode" reports turning off, buttonMeansOn is true and on = (true ==
        // false) = false as well, so either button's change stores the same value.
        const bool buttonMeansOn = (button == &pair.second) == pair.secondMeansOn;
        const bool on = buttonMeansOn == button->getToggleState();
        store((document->getDocumentConfig().*pair.with)(on));
        return;
    }
}

void DocumentSettingsComponent::sliderValueChanged(juce::Slider* slider)
{
    // The int cast truncates the slider value, so 3.0 becomes 3.
    if (slider == &fingersSlider && document != nullptr)
        store(document->getDocumentConfig().withFingersForOpen(int(fingersSlider.getValue())));
}

//==============================================================================
void DocumentSettingsComponent::browseForPicture()
{
    // The SafePointer makes a callback that arrives after this panel is deleted do nothing.
    auto use = [safeThis = juce::Component::SafePointer<DocumentSettingsComponent>(this)](
                   const juce::File& file)
    {
        if (safeThis != nullptr)
            safeThis->useBackgroundPicture(file);
    };

    if (options.choosePicture)
    {
        options.choosePicture(use);
        return;
    }

    // Kept as a member because an asynchronous FileChooser must outlive its dialog. Launching
    // again replaces the previous chooser.
    chooser = std::make_unique<juce::FileChooser>(
        juce::translate(
            "Please select a background image (the optimal dimensions are 1280 x 720 pixels)"),
        juce::File(), "*.png;*.jpg;*.jpeg;*.gif", true, false, this);
    chooser->launchAsync(juce::FileBrowserComponent::openMode |
                             juce::FileBrowserComponent::canSelectFiles,
                         [use](const juce::FileChooser& fc)
                         {
                             const auto file = fc.getResult();
                             // A cancelled dialog yields a default File, which is not passed on.
                             if (file != juce::File())
                                 use(file);
                         });
}

bool DocumentSettingsComponent::useBackgroundPicture(const juce::File& file)
{
    // The picture is checked before the document: an unreadable file warns even when no document
    // is shown, and both failures return false.
    const auto picture = BackgroundPicture::loadForDocument(file);
    if (!picture.isValid())
    {
        showInvalidPicture();
        return false;
    }
    if (document == nullptr)
        return false;
    store(document->getDocumentConfig().withBackgroundImage(picture));
    return true;
}

void DocumentSettingsComponent::showInvalidPicture()
{
    // The option lets the warning be shown some other way; without it, an asynchronous box tied to
    // this panel is used.
    if (options.showWarning)
    {
        options.showWarning(getInvalidPictureTitle(), getInvalidPictureMessage());
        return;
    }
    juce::AlertWindow::showMessageBoxAsync(juce::MessageBoxIconType::WarningIcon,
                                           getInvalidPictureTitle(), getInvalidPictureMessage(),
                                           juce::translate("OK"), this);
}

void DocumentSettingsComponent::closeWindow()
{
    // Goes through the window's own close handling; with no DocumentWindow above this panel the
    // click does nothing.
    if (auto* window = findParentComponentOfClass<juce::DocumentWindow>())
        window->closeButtonPressed();
}

//==============================================================================
void DocumentSettingsComponent::paint(juce::Graphics& g)
{
    g.fillAll(juce::Colour(PanelStyle::background));

    // A hint inside the visual group (16 to 102), below the background row (39 to 63).
    g.setColour(juce::Colour(0xffcdcdcd));
    g.setFont(juce::Font(13.0f, juce::Font::plain));
    g.drawFittedText(juce::translate("PNG, JPG or GIF - will be resized to fit 1280x720"), 24, 67,
                     309, 30, juce::Justification::centred, 1);
}

void DocumentSettingsComponent::resized()
{
    // Fixed positions for the 360 x 461 size set in the constructor; the OK button ends at 445.
    visualGroup.setBounds(16, 16, 328, 86);
    backgroundLabel.setBounds(32, 39, 136, 24);
    clearButton.setBounds(167, 39, 62, 24);
    browseButton.setBounds(232, 39, 96, 24);

    gestureGroup.setBounds(16, 118, 328, 291);
    const int labelWidths[] = {160, 160, 168, 168};
    // Rows are 57 apart, and each second button sits 27 below the first. Pair 1 at 197 puts its
    // second button at 224, and the last pair's second button ends at 362, above the fingers row
    // at 368.
    const int pairTops[] = {140, 197, 254, 311};
    for (size_t i = 0; i < pairs.size(); ++i)
    {
        pairs[i].label.setBounds(32, pairTops[i], labelWidths[i], 24);
        pairs[i].first.setBounds(200, pairTops[i], 128, 24);
        pairs[i].second.setBounds(200, pairTops[i] + 27, 128, 24);
    }
    fingersLabel.setBounds(32, 368, 160, 24);
    fingersSlider.setBounds(200, 368, 120, 24);

    okButton.setBounds(148, 421, 72, 24);
}

} // namespace korvana
