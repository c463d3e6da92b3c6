#pragma once

#include "document/DocumentConfig.h"
#include "document/DocumentListener.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <functional>
#include <memory>

namespace korvana
{

class KorvanaDocument;

/** The document settings panel: the background picture, each hand's default mode,
    the point of each hand that is tracked for movement and the fingers that make an
    open hand. It listens to the current document and shows its settings; every change
    is stored in the document as one undoable step. Message thread only. */
class DocumentSettingsComponent : public juce::Component,
                                  public DocumentListener,
                                  private juce::Button::Listener,
                                  private juce::Slider::Listener
{
public:
    struct Options
    {
        /** Asks the user for a picture and calls back with the file chosen (not at
            all when cancelled). Empty: the desktop's file chooser. */
        std::function<void(std::function<void(const juce::File&)>)> choosePicture;
        /** Tells the user about a picture that cannot be used, without waiting.
            Empty: an asynchronous warning box in front of this panel. */
        std::function<void(const juce::String& title, const juce::String& message)> showWarning;
    };

    explicit DocumentSettingsComponent(Options options = {});
    ~DocumentSettingsComponent() override;

    // DocumentListener
    void documentOpened(KorvanaDocument* document) override;
    void documentChanged(KorvanaDocument* document) override;
    void documentClosing(KorvanaDocument* document) override;

    /** What "Browse..." does with the file chosen: stores the picture, scaled for the
        editor, as one undoable step; or shows the invalid-picture warning and changes
        nothing. True when stored. */
    bool useBackgroundPicture(const juce::File& file);

    static juce::String getInvalidPictureTitle();
    static juce::String getInvalidPictureMessage();

    void paint(juce::Graphics&) override;
    void resized() override;

private:
    /** Two radio buttons for one on/off setting of the document. */
    struct RadioPair
    {
        juce::Label label;
        juce::ToggleButton first, second;
        bool (DocumentConfig::*get)() const noexcept;
        DocumentConfig (DocumentConfig::*with)(bool) const;
        /** Which button's being on means the setting is on. */
        bool secondMeansOn;
    };

    void buttonClicked(juce::Button*) override;
    void sliderValueChanged(juce::Slider*) override;
    void store(const DocumentConfig& config);
    void browseForPicture();
    void showInvalidPicture();
    void closeWindow();

    Options options;
    KorvanaDocument* document = nullptr;

    juce::GroupComponent visualGroup, gestureGroup;
    juce::Label backgroundLabel, fingersLabel;
    juce::TextButton clearButton, browseButton, okButton;
    std::array<RadioPair, 4> pairs;
    juce::Slider fingersSlider;
    std::unique_ptr<juce::FileChooser> chooser;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(DocumentSettingsComponent)
};

} // namespace korvana
