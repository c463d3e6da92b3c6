#pragma once

#include "document/DocumentConfig.h"
#include "document/DocumentListener.h"
#include "editors/ActionSelectionCallback.h"
#include "editors/GestureHighlights.h"
#include "editors/HandPictureButton.h"
#include "editors/HighlightAnimator.h"
#include "editors/ModeLabel.h"
#include "editors/PanelOutline.h"
#include "editors/TitleLabel.h"
#include "gestures/GestureProcessor.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <vector>

namespace korvana
{

class ActionSelectionComponent;
class HighlightBarPainter;
class EditorWindowWatcher;
class KorvanaDocument;
class NativeKeyReader;
class PopupDialogWindow;

/** The content of the main window: both hands side by side, each gesture that
   can carry an action as a row with its action button, the hands' movement and
    incline settings, their mode labels and the live highlights, under the
    configuration's name as a large title that can be edited in place. An action
    button opens the action popup for its gesture; the choice made there is
   stored as the gesture's binding.

    The editor keeps no copy of the document: it reads it when told that it
   changed and writes every edit back as one undoable step. As the second
   gesture processor it lights up rows while gestures are recognised (see
    GestureHighlights); everything else runs on the message thread. */
class GestureMappingComponent : public juce::Component,
                                public GestureProcessor,
                                public ActionSelectionCallback,
                                public DocumentListener,
                                public juce::KeyListener,
                                public juce::Label::Listener,
                                public juce::Button::Listener,
                                public juce::Slider::Listener
{
public:
    /** What the editor drives outside itself; every part may be left empty. */
    struct Services
    {
        /** The executor's picture mode: 0 off, 1 or 2 one picture, 3 either. */
        std::function<void(int)> setPictureMode;
        /** The keyboard modifiers held right now; JUCE's idea of them when empty.
            (On X11 the application asks the server, which JUCE's own tracking
            cannot replace: see X11HeldModifiers.) */
        std::function<juce::ModifierKeys()> heldModifiers;
        /** Steady milliseconds for the highlights (tests); the default clock when
            empty. */
        GestureHighlights::Clock clock;
        /** Reads the X keycode of a key captured in the action popup; the
            process's reader when null. */
        NativeKeyReader* keyReader = nullptr;
        /** The tooltip window that shows the "?" help of the action popup at once,
            asked each time (null while there is none). */
        std::function<juce::TooltipWindow*()> tooltipWindow;
        /** True while Korvana itself moves the pointer (steering): the editor
            then lets the pointer pass, so that it lights no hover states and
            shows no tooltips on its way across the window. */
        std::function<bool()> pointerSteered;
    };

    static constexpr int numHands = 2;

    explicit GestureMappingComponent(juce::Component* mainWindow = nullptr);
    GestureMappingComponent(juce::Component* mainWindow, Services services);
    ~GestureMappingComponent() override;

    /** The window the editor lives in: it listens to its keys (the picture easter
        egg) and stops highlighting while it is hidden. May be null. */
    void setMainWindow(juce::Component* window);

    /** Opens the action popup for the gesture: its title names the gesture, the
        panel shows the current binding. The popup is modal; the choice arrives
        through the ActionSelectionCallback operations. */
    void openActionSelection(GestureCode code);
    /** The action popup, once it was first opened (null before). */
    PopupDialogWindow* getActionPopup() const noexcept { return actionPopup.get(); }
    ActionSelectionComponent* getActionSelection() const noexcept { return actionSelection; }

    // ActionSelectionCallback: each stores one binding for the current gesture
    // (one undoable step) and closes the popup.
    void actionSelected(int actionKind, juce::ModifierKeys modifiers,
                        const juce::String& description) override;
    void keyPressSelected(const CapturedKey& key, juce::ModifierKeys modifiers,
                          const juce::String& description) override;
    void systemKeySelected(int systemKeyCode, const juce::String& description) override;
    void fileSelected(const juce::String& path, const juce::String& description) override;
    void descriptionSelected(const GestureConfig& configuration,
                             const juce::String& description) override;

    // Highlights
    void setHighlightsVisible(bool visible);
    bool areHighlightsVisible() const noexcept { return highlights.isEnabled(); }
    GestureHighlights& getHighlights() noexcept { return highlights.getHighlights(); }
    /** Whether the highlight timer runs (only while something fades or an
        auto-release highlight waits to go out). */
    bool isHighlightTimerRunning() const noexcept { return highlights.isTimerRunning(); }

    // GestureProcessor ("Gesture Handler" thread)
    void beginGesture() override {}
    void processGesture(GestureCode code, float value) override;
    void endGesture() override {}

    // DocumentListener
    void documentOpened(KorvanaDocument* document) override;
    void documentChanged(KorvanaDocument* document) override;
    void documentClosing(KorvanaDocument* document) override;

    // The controls, for the application's tests and the binding flow.
    juce::TextButton* getActionButton(GestureCode code) const;
    GestureCode getGestureCode(const juce::Button* actionButton) const;
    const std::map<GestureCode, juce::TextButton*>& getActionButtons() const noexcept
    {
        return actionButtons;
    }
    juce::Label& getTitleLabel() noexcept { return titleLabel; }
    ModeLabel& getModeLabel(int hand, bool trigger) const;
    juce::ToggleButton& getMouseToggle(int hand, int axisRow) const;
    juce::ToggleButton& getGamepadToggle(int hand, int axisRow) const;
    juce::Slider& getSpeedSlider(int hand, int sliderRow) const;
    juce::Slider& getRestSlider(int hand, int sliderRow) const;
    HandPictureButton& getHandPicture(int hand) const;
    juce::Label& getStabilizingLabel(int hand) const;
    /** The code of the gesture whose action is being chosen; 0 when none. */
    GestureCode getCurrentGestureCode() const noexcept { return currentGestureCode; }

    /** Recomputes the picture easter egg from the modifier keys held now. */
    void updatePictureMode();

    void paint(juce::Graphics& g) override;
    void resized() override;
    bool hitTest(int x, int y) override;

    // KeyListener, on the main window
    bool keyPressed(const juce::KeyPress& key, juce::Component* originatingComponent) override;
    bool keyStateChanged(bool isKeyDown, juce::Component* originatingComponent) override;
    using juce::Component::keyPressed;
    using juce::Component::keyStateChanged;
    void modifierKeysChanged(const juce::ModifierKeys& modifiers) override;

    // Label, Button and Slider listeners
    void labelTextChanged(juce::Label* label) override;
    void editorShown(juce::Label* label, juce::TextEditor& editor) override;
    void editorHidden(juce::Label* label, juce::TextEditor& editor) override;
    void buttonClicked(juce::Button* button) override;
    void sliderValueChanged(juce::Slider* slider) override;

private:
    struct AxisToggles
    {
        std::unique_ptr<juce::ToggleButton> mouse, gamepad;
    };
    struct SliderPair
    {
        std::unique_ptr<juce::Slider> speed, rest;
    };
    struct HandControls
    {
        std::unique_ptr<ModeLabel> triggerLabel, steeringLabel;
        std::unique_ptr<juce::Label> stabilizingLabel;
        std::unique_ptr<HandPictureButton> picture;
        std::vector<AxisToggles> toggles; // one per axis row of the layout
        std::vector<SliderPair> sliders;  // one per slider row of the layout
    };

    class ModifierPoll;

    void buildHighlightLayer(int hand);
    void buildRows(int hand);
    void buildSettings(int hand);
    juce::Label& addStaticLabel(const juce::String& text, juce::Rectangle<int> bounds);
    juce::Label& addBar(juce::Rectangle<int> bounds);
    void addHighlight(GestureCode code, juce::Component* component, bool autoRelease,
                      float restAlpha);

    void refreshActionButtons(KorvanaDocument& document);
    void refreshSettings(const DocumentConfig& config);
    void setMoveLikeGamepad(int hand, std::size_t row, bool gamepad);
    void storeSlider(const juce::Slider& slider);
    /** Closes the popup and stores the binding for the current gesture. */
    void storeSelection(ActionKind kind, juce::ModifierKeys modifiers, int keyCode,
                        std::uint32_t nativeCode, const juce::String& path,
                        const juce::String& description);

    KorvanaDocument* document = nullptr;
    Services services;

    TitleLabel titleLabel;
    PanelOutline panels[numHands];
    std::vector<std::unique_ptr<juce::Label>> labels; // headers, rows, bars, ...
    struct Bar
    {
        juce::Label* label;
        const HighlightBarPainter* painter; // owned by the label
    };
    std::vector<Bar> bars;
    std::vector<std::unique_ptr<juce::TextButton>> buttons;
    std::map<GestureCode, juce::TextButton*> actionButtons;
    std::map<const juce::Button*, GestureCode> buttonCodes;
    std::array<HandControls, numHands> hands;
    struct SliderField
    {
        int hand; // 0 left, 1 right
        std::size_t row;
        bool speed;
    };
    std::map<const juce::Slider*, SliderField> sliderFields;

    GestureCode currentGestureCode = 0;
    std::unique_ptr<PopupDialogWindow> actionPopup;      // made when first opened
    ActionSelectionComponent* actionSelection = nullptr; // owned by the popup
    bool pictureEggShown = false;

    HighlightAnimator highlights;
    std::unique_ptr<EditorWindowWatcher> windowWatcher;
    std::unique_ptr<ModifierPoll> modifierPoll;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(GestureMappingComponent)
};

} // namespace korvana
