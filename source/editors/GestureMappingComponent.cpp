/*
 * Builds a two-hand gesture mapping editor from the fixed rectangles of GestureMappingLayout. For
 * each hand it creates a layer of bars and labels that light up as gestures arrive, then rows of
 * action buttons, mouse/gamepad toggles and speed/rest sliders in front of that layer. Document
 * callbacks push the document's settings into these controls without sending notifications, and
 * user edits write back through setDocumentConfig or setGestureConfig. Clicking an action button
 * records its gesture code and opens a popup that is built on first use; every selection callback
 * ends in storeSelection, which consumes that code. Gesture values go straight to the highlights
 * object, and holding Shift, Ctrl and Alt switches the picture mode and the toggle captions.
 */
#include "editors/GestureMappingComponent.h"
#include "editors/GestureRowText.h"

#include "actions/platform/NativeKeyReader.h"
#include "document/KorvanaDocument.h"
#include "editors/ActionSelectionComponent.h"
#include "editors/EditorArtwork.h"
#include "editors/EditorWindowWatcher.h"
#include "editors/GestureMappingLayout.h"
#include "editors/HighlightBarPainter.h"
#include "editors/LabelTextPainter.h"
#include "editors/PopupDialogWindow.h"
#include "editors/SettingSlider.h"

namespace korvana
{

namespace
{
using Layout = GestureMappingLayout;
using Column = Layout::Column;

const juce::Colour buttonColour(0x73000000);
const juce::Colour barColour(0x88ffffff);
const juce::Colour panelOutline(0x66ffffff);
const juce::Colour panelFill(0xb0000000);
// White with zero alpha draws nothing; the title uses it for its text and outline while it is not
// being edited.
const juce::Colour invisibleWhite(0x00ffffff);
/** The radius of the panels' rounded corners. */
constexpr int panelCorner = 6;

/** Fills a rounded rectangle as Graphics::fillRoundedRectangle does. A fading
    highlight repaints small areas inside a panel, where the fill is a plain
    rectangle; the rounded shape, which costs far more, is drawn only in the corners
    that are being drawn. Whole-pixel edges only (the straight parts must cover
    whole pixels); anything else is filled the usual way. */
void fillRoundedPanel(juce::Graphics& g, juce::Rectangle<float> area, int corner)
{
    // Rounds each edge to a whole pixel; if the rounded rectangle differs from the input, the
    // input had a fractional edge.
    const auto whole = area.toNearestIntEdges();
    // Also falls back when two corners do not fit, e.g. a 10-pixel-wide area with corner 6 would
    // need 12.
    if (whole.toFloat() != area || whole.getWidth() < 2 * corner || whole.getHeight() < 2 * corner)
        return g.fillRoundedRectangle(area, float(corner));

    // The straight parts: a band from top to bottom between the corners, and a
    // band down each side between them.
    g.fillRect(whole.reduced(corner, 0));
    // Left band, one corner wide, between the top-left and bottom-left corner squares. For whole
    // (10,10,100,50) and corner 6 it covers x 10..16, y 16..54; the middle band covers x 16..104
    // at full height.
    g.fillRect(whole.withWidth(corner).reduced(0, corner));
    // Right band, matching the left one; in the example it covers x 104..110, y 16..54.
    g.fillRect(whole.withLeft(whole.getRight() - corner).reduced(0, corner));

    // A corner-sized square at the origin, moved below onto each of the four corners.
    const juce::Rectangle<int> square(corner, corner);
    for (const auto& cornerSquare :
         {square.withPosition(whole.getTopLeft()),
          square.withPosition(whole.getTopRight().translated(-corner, 0)),
          square.withPosition(whole.getBottomLeft().translated(0, -corner)),
          square.withPosition(whole.getBottomRight().translated(-corner, -corner))})
        if (g.clipRegionIntersects(cornerSquare))
        {
            // Saves the clip so that narrowing it to this corner square does not affect the next
            // corner or the caller.
            const juce::Graphics::ScopedSaveState state(g);
            g.reduceClipRegion(cornerSquare);
            // Fills the whole rounded shape, but the clip lets only the part inside this corner
            // square reach the screen.
            g.fillRoundedRectangle(area, float(corner));
        }
}

// Turns the 1-based hand numbers used by the loops into array indices. Any value other than
// GestureHand::right, including an out-of-range one, maps to index 0.
int handIndex(int hand)
{
    return hand == GestureHand::right ? 1 : 0;
}
} // namespace

/** While the easter egg shows, looks at the modifiers a few times a second: a
   key released while JUCE had not counted it (Alt pressed after Shift) sends no
   event at all. */
class GestureMappingComponent::ModifierPoll : public juce::Timer
{
public:
    explicit ModifierPoll(GestureMappingComponent& e)
        : editor(e)
    {
    }
    // Stops the timer so that no callback can reach the editor during destruction.
    ~ModifierPoll() override { stopTimer(); }

    // Each tick reads the modifiers again; updatePictureMode stops this timer once the three keys
    // are no longer all held.
    void timerCallback() override { editor.updatePictureMode(); }

private:
    // The editor owns this poll through modifierPoll, so the reference never outlives it.
    GestureMappingComponent& editor;
};

//==============================================================================
GestureMappingComponent::GestureMappingComponent(juce::Component* mainWindow)
    : GestureMappingComponent(mainWindow, Services())
{
}

// Builds highlights from services.clock after services has been moved in. This only works while
// services is declared before highlights in the class.
GestureMappingComponent::GestureMappingComponent(juce::Component* mainWindow, Services s)
    : services(std::move(s))
    , highlights(services.clock)
    , modifierPoll(std::make_unique<ModifierPoll>(*this))
{
    // Not opaque, because paint fills only the two rounded panels and leaves the rest to whatever
    // lies behind.
    setOpaque(false);
    setWantsKeyboardFocus(true);

    // Hands are numbered from 1 to numHands, and handIndex turns each number into an array slot.
    for (int hand = 1; hand <= numHands; ++hand)
    {
        auto& panel = panels[handIndex(hand)];
        panel.setColour(juce::GroupComponent::outlineColourId, panelOutline);
        panel.setColour(juce::GroupComponent::textColourId, juce::Colours::white);
        // Panels only draw an outline and a caption; clicks pass through them to the controls
        // inside.
        panel.setInterceptsMouseClicks(false, false);
        addAndMakeVisible(panel);
    }

    // What lights up lies behind the rows and buttons.
    for (int hand = 1; hand <= numHands; ++hand)
        buildHighlightLayer(hand);
    // Runs after every highlight layer has been added, so the rows and settings of both hands sit
    // in front of the bars of both hands.
    for (int hand = 1; hand <= numHands; ++hand)
    {
        buildRows(hand);
        buildSettings(hand);
    }

    // Placeholder name shown until documentChanged supplies the document's own name.
    titleLabel.setText(juce::translate("untitled"), juce::dontSendNotification);
    titleLabel.setFont(juce::Font(40.0f, juce::Font::bold));
    titleLabel.setJustificationType(juce::Justification::centred);
    titleLabel.setColour(juce::Label::backgroundColourId, juce::Colours::transparentBlack);
    // Outside editing, the title's text and outline colours are fully transparent; the WhenEditing
    // colours below apply while the editor is open.
    titleLabel.setColour(juce::Label::textColourId, invisibleWhite);
    titleLabel.setColour(juce::Label::outlineColourId, invisibleWhite);
    titleLabel.setColour(juce::Label::backgroundWhenEditingColourId, juce::Colour(0xa0000000));
    titleLabel.setColour(juce::Label::textWhenEditingColourId, juce::Colours::white);
    titleLabel.setColour(juce::Label::outlineWhenEditingColourId, juce::Colours::transparentBlack);
    // Sends the title's edits and editor show/hide events to labelTextChanged, editorShown and
    // editorHidden.
    titleLabel.addListener(this);
    addAndMakeVisible(titleLabel);

    // Both hands start in trigger mode until the document says otherwise.
    for (auto& controls : hands)
        controls.triggerLabel->showActive(true);

    setSize(Layout::editorWidth, Layout::editorHeight);
    // Comes last, once highlights exists, because setMainWindow reports the window's visibility to
    // it.
    setMainWindow(mainWindow);
}

// Destroys the popup first and then the window watcher, explicitly, before the other members are
// torn down. The watcher's callback captures this and calls highlights.
GestureMappingComponent::~GestureMappingComponent()
{
    actionPopup = nullptr;
    windowWatcher = nullptr;
}

void GestureMappingComponent::setMainWindow(juce::Component* window)
{
    // Drops any earlier watcher first, so an old window can no longer report visibility.
    windowWatcher = nullptr;
    if (window == nullptr)
    {
        // Without a main window, highlights are treated as always showing.
        highlights.setWindowShowing(true);
        return;
    }
    windowWatcher = std::make_unique<EditorWindowWatcher>(
        *window, *this, [this](bool visible) { highlights.setWindowShowing(visible); });
    // Starts highlights with the window's current visibility; the watcher's callback takes over
    // from here.
    highlights.setWindowShowing(window->isVisible());
}

//==============================================================================
juce::Label& GestureMappingComponent::addStaticLabel(const juce::String& text,
                                                     juce::Rectangle<int> bounds)
{
    // Each label is owned by the labels vector through a unique_ptr. The returned reference stays
    // valid when the vector grows, because the label itself does not move.
    auto label = std::make_unique<juce::Label>(juce::String(), text);
    label->setFont(juce::Font(15.0f));
    label->setJustificationType(juce::Justification::centredLeft);
    label->setColour(juce::Label::textColourId, juce::Colours::white);
    label->setEditable(false, false, false);
    label->setInterceptsMouseClicks(false, false);
    label->setBounds(bounds);
    addAndMakeVisible(*label);
    labels.push_back(std::move(label));
    return *labels.back();
}

juce::Label& GestureMappingComponent::addBar(juce::Rectangle<int> bounds)
{
    auto& bar = addStaticLabel({}, bounds);
    bar.setColour(juce::Label::backgroundColourId, barColour);
    // A bar stands on the panel's fill and draws it itself while lit.
    auto* painter = new HighlightBarPainter(bar, panelFill);
    bar.setCachedComponentImage(painter);
    bars.push_back({&bar, painter});
    return bar;
}

void GestureMappingComponent::addHighlight(GestureCode code, juce::Component* component,
                                           bool autoRelease, float restAlpha)
{
    highlights.addTarget(code, component, autoRelease, restAlpha);
}

void GestureMappingComponent::buildHighlightLayer(int hand)
{
    // Bars behind the finger headers and behind every row.
    for (const auto& header : Layout::fingerHeaderBars())
    {
        auto bounds =
            header.bounds.withX(Layout::forHand(header.bounds.getX(), Column::finger, hand));
        // Header bars are placed with the finger column's per-hand offset, and each one is
        // registered under that hand's version of its code.
        addHighlight(Layout::forHand(header.code, hand), &addBar(bounds), false, 0.0f);
    }
    for (const auto& row : Layout::actionRows())
    {
        // Row bars start at the row label's x position, so each bar runs behind the label and its
        // button.
        const juce::Rectangle<int> bounds(
            Layout::forHand(Layout::rowLabelX(row.column), row.column, hand), row.y,
            Layout::barWidth, Layout::barHeight);
        addHighlight(Layout::forHand(row.code, hand), &addBar(bounds), row.autoRelease, 0.0f);
    }

    // Fills this hand's slot in hands; buildSettings later adds the toggles and sliders to the
    // same slot.
    auto& controls = hands[size_t(handIndex(hand))];
    controls.stabilizingLabel =
        std::make_unique<juce::Label>(juce::String(), juce::translate("... stabilizing ..."));
    auto& stabilizing = *controls.stabilizingLabel;
    stabilizing.setFont(juce::Font(15.0f, juce::Font::bold));
    stabilizing.setJustificationType(juce::Justification::centred);
    stabilizing.setColour(juce::Label::textColourId, juce::Colours::white);
    stabilizing.setInterceptsMouseClicks(false, false);
    // Placed from the layout; the label stays visible, and highlights changes its visibility only
    // through the two codes registered below.
    stabilizing.setBounds(Layout::stabilizingBounds(hand));
    addAndMakeVisible(stabilizing);

    controls.triggerLabel = std::make_unique<ModeLabel>(juce::translate("Trigger Mode"), hand,
                                                        GestureMode::TriggerMode);
    controls.steeringLabel = std::make_unique<ModeLabel>(juce::translate("Steering Mode"), hand,
                                                         GestureMode::SteeringMode);
    // Both mode labels share bounds logic, a pointer cursor and a tooltip; isTriggerMode picks
    // which of the two layout positions each one gets.
    for (auto* label : {controls.triggerLabel.get(), controls.steeringLabel.get()})
    {
        label->setBounds(Layout::modeLabelBounds(hand, label->isTriggerMode()));
        label->setMouseCursor(juce::MouseCursor::PointingHandCursor);
        label->setTooltip(juce::translate("Click to make this the mode the hand starts in"));
        addAndMakeVisible(*label);
    }

    controls.picture = std::make_unique<HandPictureButton>(EditorArtwork::getHandPicture(hand));
    controls.picture->setBounds(Layout::handPictureBounds(hand));
    addAndMakeVisible(*controls.picture);

    // The picture and both mode labels rest at half alpha, while the stabilizing label rests at 0.
    // Two different codes drive the same stabilizing label.
    addHighlight(Layout::forHand(0x101, hand), controls.picture.get(), false, 0.5f);
    addHighlight(Layout::forHand(0x10201, hand), controls.triggerLabel.get(), false, 0.5f);
    addHighlight(Layout::forHand(0x30201, hand), controls.steeringLabel.get(), false, 0.5f);
    addHighlight(Layout::forHand(0x40201, hand), &stabilizing, false, 0.0f);
    addHighlight(Layout::forHand(0x20201, hand), &stabilizing, false, 0.0f);
}

void GestureMappingComponent::buildRows(int hand)
{
    // The headers and row labels lie in front of the bars, and each step of a
    // fading bar draws them again: their text is kept as a picture.
    const auto keepText = [](juce::Label& label) -> juce::Label&
    {
        // The component takes ownership of this painter, which keeps the label's text as an image.
        label.setCachedComponentImage(new LabelTextPainter(label));
        return label;
    };
    // Header text sits one pixel above the header's y position, and row labels below are shifted
    // the same way.
    for (const auto& header : Layout::headers())
        keepText(
            addStaticLabel(juce::translate(header.text),
                           {Layout::forHand(Layout::headerX(header.column), header.column, hand),
                            header.y - 1, Layout::headerWidth, Layout::rowLabelHeight}));

    for (const auto& row : Layout::actionRows())
    {
        keepText(addStaticLabel(juce::translate(row.text),
                                {Layout::forHand(Layout::rowLabelX(row.column), row.column, hand),
                                 row.y - 1, Layout::rowLabelWidth, Layout::rowLabelHeight}))
            .setTooltip(GestureRowText::rowTooltip(Layout::forHand(row.code, hand)));

        // "..." marks a row with no action bound, the same text that refreshActionButtons restores
        // for unbound codes.
        auto button = std::make_unique<juce::TextButton>("...");
        button->setColour(juce::TextButton::buttonColourId, buttonColour);
        button->setColour(juce::TextButton::buttonOnColourId, juce::Colours::black);
        button->setColour(juce::TextButton::textColourOffId, juce::Colours::white);
        button->setColour(juce::TextButton::textColourOnId, juce::Colours::white);
        button->setBounds(Layout::forHand(Layout::buttonX(row.column), row.column, hand), row.y,
                          Layout::buttonWidth, Layout::buttonHeight);
        // Clicks reach buttonClicked, which finds the row through buttonCodes.
        button->addListener(this);
        // The bars behind the rows fade many times a second while the hands move,
        // and every step repaints the buttons on top: they are kept as pictures and
        // drawn again only when they change themselves.
        button->setBufferedToImage(true);
        addAndMakeVisible(*button);

        const auto code = Layout::forHand(row.code, hand);
        button->setTooltip(GestureRowText::unboundTooltip(code));
        // The two maps mirror each other: getActionButton and refreshActionButtons look up by
        // code, while buttonClicked and getGestureCode look up by button.
        actionButtons[code] = button.get();
        buttonCodes[button.get()] = code;
        buttons.push_back(std::move(button));
    }

    for (const auto& row : Layout::sliderRows())
        addStaticLabel(juce::translate("Speed/Rest"),
                       {Layout::forHand(row.x, row.column, hand), row.y,
                        Layout::speedRestLabelWidth, Layout::speedRestLabelHeight});

    addStaticLabel(juce::translate("Like"),
                   {Layout::forHand(Layout::rowLabelX(Column::hand), Column::hand, hand),
                    Layout::likeLabelY - 1, Layout::likeLabelWidth, Layout::rowLabelHeight});
}

void GestureMappingComponent::buildSettings(int hand)
{
    auto& controls = hands[size_t(handIndex(hand))];

    // One pair of toggles per layout row, pushed in row order; refreshSettings and
    // setMoveLikeGamepad rely on that order to index the same layout row.
    for (const auto& row : Layout::toggleRows())
    {
        AxisToggles pair;
        pair.mouse = std::make_unique<juce::ToggleButton>(juce::translate("Mouse"));
        pair.gamepad = std::make_unique<juce::ToggleButton>(juce::translate("Gamepad"));
        pair.mouse->setBounds(Layout::forHand(Layout::mouseToggleX, Column::hand, hand), row.y,
                              Layout::mouseToggleWidth, Layout::toggleHeight);
        pair.gamepad->setBounds(Layout::forHand(Layout::gamepadToggleX, Column::hand, hand), row.y,
                                Layout::gamepadToggleWidth, Layout::toggleHeight);
        for (auto* toggle : {pair.mouse.get(), pair.gamepad.get()})
        {
            // Each hand has its own radio group id per row, so Mouse and Gamepad exclude each
            // other within one hand's row only.
            toggle->setRadioGroupId(row.radioGroup[handIndex(hand)]);
            toggle->setColour(juce::ToggleButton::textColourId, juce::Colours::white);
            toggle->setColour(juce::ToggleButton::tickColourId, juce::Colours::white);
            toggle->addListener(this);
            addAndMakeVisible(*toggle);
        }
        // Mouse starts selected until refreshSettings reads the document.
        pair.mouse->setToggleState(true, juce::dontSendNotification);
        controls.toggles.push_back(std::move(pair));
    }

    // Counts slider rows in layout order; each slider records this index so storeSlider can find
    // its layout row again.
    std::size_t rowIndex = 0;
    for (const auto& row : Layout::sliderRows())
    {
        SliderPair pair;
        const int x = Layout::forHand(row.x, row.column, hand);
        // Captures x, row, rowIndex and hand by reference, so both sliders made in one pass share
        // this row's values.
        const auto make = [&](int offset, int defaultValue, bool speed)
        {
            // A knob this small turns by dragging up and down (or sideways), not
            // by following it round.
            std::unique_ptr<juce::Slider> slider = std::make_unique<SettingSlider>();
            // Whole percent from 0 to 100 in steps of 1.
            slider->setRange(0.0, 100.0, 1.0);
            slider->setTextBoxStyle(juce::Slider::TextBoxLeft, true, 80, 20);
            slider->setTextValueSuffix("%");
            // A double click resets the slider to its layout default.
            slider->setDoubleClickReturnValue(true, double(defaultValue));
            // A drag produces one notification, on release, so the document is written once per
            // gesture rather than on every step.
            slider->setChangeNotificationOnlyOnRelease(true);
            // Sets the default without a notification, so building the sliders never writes to a
            // document.
            slider->setValue(double(defaultValue), juce::dontSendNotification);
            slider->setColour(juce::Slider::thumbColourId, juce::Colour(0xff666666));
            slider->setColour(juce::Slider::trackColourId, juce::Colours::white);
            slider->setColour(juce::Slider::rotarySliderFillColourId, juce::Colours::white);
            slider->setColour(juce::Slider::rotarySliderOutlineColourId, juce::Colour(0x55ffffff));
            slider->setColour(juce::Slider::textBoxTextColourId, juce::Colour(0xffc3c3c3));
            slider->setColour(juce::Slider::textBoxBackgroundColourId,
                              juce::Colours::transparentBlack);
            slider->setColour(juce::Slider::textBoxHighlightColourId, juce::Colour(0x40ffffff));
            slider->setColour(juce::Slider::textBoxOutlineColourId,
                              juce::Colours::transparentBlack);
            slider->setBounds(x + offset, row.y - 1, Layout::sliderWidth, Layout::sliderHeight);
            slider->addListener(this);
            addAndMakeVisible(*slider);
            // Records the hand index, row index and whether this is the speed slider, so
            // storeSlider can pick the right config field.
            sliderFields[slider.get()] = {handIndex(hand), rowIndex, speed};
            return slider;
        };
        pair.speed = make(Layout::speedSliderOffset, row.speedDefault, true);
        pair.rest = make(Layout::restSliderOffset, row.restDefault, false);
        controls.sliders.push_back(std::move(pair));
        ++rowIndex;
    }
}

//==============================================================================
juce::TextButton* GestureMappingComponent::getActionButton(GestureCode code) const
{
    const auto found = actionButtons.find(code);
    // Null for any code that has no row on either hand.
    return found != actionButtons.end() ? found->second : nullptr;
}

GestureCode GestureMappingComponent::getGestureCode(const juce::Button* actionButton) const
{
    const auto found = buttonCodes.find(actionButton);
    // Returns 0 for anything that is not an action button; 0 is also the "no pending row" value of
    // currentGestureCode.
    return found != buttonCodes.end() ? found->second : 0;
}

ModeLabel& GestureMappingComponent::getModeLabel(int hand, bool trigger) const
{
    const auto& controls = hands[size_t(handIndex(hand))];
    return trigger ? *controls.triggerLabel : *controls.steeringLabel;
}

juce::ToggleButton& GestureMappingComponent::getMouseToggle(int hand, int axisRow) const
{
    // A hand other than right reads the left slot; at() throws std::out_of_range for a row past
    // the layout's toggle rows.
    return *hands[size_t(handIndex(hand))].toggles.at(size_t(axisRow)).mouse;
}

juce::ToggleButton& GestureMappingComponent::getGamepadToggle(int hand, int axisRow) const
{
    return *hands[size_t(handIndex(hand))].toggles.at(size_t(axisRow)).gamepad;
}

juce::Slider& GestureMappingComponent::getSpeedSlider(int hand, int sliderRow) const
{
    return *hands[size_t(handIndex(hand))].sliders.at(size_t(sliderRow)).speed;
}

juce::Slider& GestureMappingComponent::getRestSlider(int hand, int sliderRow) const
{
    return *hands[size_t(handIndex(hand))].sliders.at(size_t(sliderRow)).rest;
}

HandPictureButton& GestureMappingComponent::getHandPicture(int hand) const
{
    return *hands[size_t(handIndex(hand))].picture;
}

juce::Label& GestureMappingComponent::getStabilizingLabel(int hand) const
{
    return *hands[size_t(handIndex(hand))].stabilizingLabel;
}

//==============================================================================
void GestureMappingComponent::documentOpened(KorvanaDocument* doc)
{
    // Stores the document and passes it to both mode labels of each hand; documentClosing passes
    // null through here.
    document = doc;
    for (auto& controls : hands)
    {
        controls.triggerLabel->setDocument(doc);
        controls.steeringLabel->setDocument(doc);
    }
}

void GestureMappingComponent::documentClosing(KorvanaDocument* doc)
{
    // Ignores the closing of any document other than the one being shown.
    if (doc != document)
        return;
    documentOpened(nullptr);
}

void GestureMappingComponent::documentChanged(KorvanaDocument* doc)
{
    // A null document leaves every control as it is.
    if (doc == nullptr)
        return;
    // A change from a different document switches to it first, so later edits are written to that
    // document.
    if (doc != document)
        documentOpened(doc);

    const auto config = doc->getDocumentConfig();
    titleLabel.setText(config.getName(), juce::dontSendNotification);
    // Repaints the title area because paint draws the title itself.
    repaint(titleLabel.getBounds());

    refreshActionButtons(*doc);
    refreshSettings(config);
}

void GestureMappingComponent::refreshActionButtons(KorvanaDocument& doc)
{
    // Walks every code of both hands; a code the document lacks is reset rather than left showing
    // the previous document's text.
    for (const auto& [code, button] : actionButtons)
    {
        if (!doc.hasGestureConfig(code))
        {
            // Nothing is bound, so nothing happens: say so rather than keep what
            // another document had here.
            button->setButtonText("...");
            button->setTooltip(GestureRowText::unboundTooltip(code));
            continue;
        }
        const auto config = doc.getGestureConfig(code);
        // Prefers the user's description; otherwise it shows text built from the config.
        button->setButtonText(config.description.isNotEmpty() ? config.description
                                                              : config.getDisplayText());
        // Nothing to do has no text of its own to show ("...").
        button->setTooltip(config.action == ActionKind::none ? GestureRowText::unboundTooltip(code)
                                                             : config.getRawText());
    }
}

void GestureMappingComponent::refreshSettings(const DocumentConfig& config)
{
    for (int hand = 1; hand <= numHands; ++hand)
    {
        const int h = handIndex(hand);
        auto& controls = hands[size_t(h)];
        // Each hand reads its own default-mode flag. Exactly one of its two mode labels is shown
        // as active.
        const bool trigger = hand == GestureHand::right ? config.getRightDefaultToTriggerMode()
                                                        : config.getLeftDefaultToTriggerMode();
        controls.triggerLabel->showActive(trigger);
        controls.steeringLabel->showActive(!trigger);

        for (std::size_t row = 0; row < controls.toggles.size(); ++row)
        {
            // Each toggle row holds a getter/setter pair per hand index. If the getter returns
            // true, Gamepad is ticked and Mouse is cleared.
            const auto& field = Layout::toggleRows()[row].moveLikeGamepad[h];
            const bool gamepad = (config.*field.get)();
            controls.toggles[row].mouse->setToggleState(!gamepad, juce::dontSendNotification);
            controls.toggles[row].gamepad->setToggleState(gamepad, juce::dontSendNotification);
        }

        for (std::size_t row = 0; row < controls.sliders.size(); ++row)
        {
            const auto& layout = Layout::sliderRows()[row];
            // Slider values come from the same per-hand getter table; dontSendNotification keeps
            // storeSlider from writing them straight back.
            controls.sliders[row].speed->setValue(double((config.*layout.speed[h].get)()),
                                                  juce::dontSendNotification);
            controls.sliders[row].rest->setValue(double((config.*layout.rest[h].get)()),
                                                 juce::dontSendNotification);
        }
    }
}

//==============================================================================
void GestureMappingComponent::labelTextChanged(juce::Label* label)
{
    // Only the title writes back, and only while a document is open.
    if (label != &titleLabel || document == nullptr)
        return;
    document->setDocumentConfig(document->getDocumentConfig().withName(titleLabel.getText()), true);
}

void GestureMappingComponent::editorShown(juce::Label* label, juce::TextEditor& editor)
{
    if (label != &titleLabel)
        return;
    // Styles the text editor that the title label opens, and centres its text to match the label.
    editor.setColour(juce::TextEditor::highlightColourId, juce::Colour(0xffbababa));
    editor.setColour(juce::TextEditor::highlightedTextColourId, juce::Colours::black);
    editor.setJustification(juce::Justification::centred);
    // Repaints because the title is drawn from paint, and its colours change while it is edited.
    repaint(titleLabel.getBounds());
}

void GestureMappingComponent::editorHidden(juce::Label* label, juce::TextEditor&)
{
    if (label == &titleLabel)
        repaint(titleLabel.getBounds());
}

void GestureMappingComponent::buttonClicked(juce::Button* button)
{
    // Action buttons are checked first; every other button must be one of the toggles.
    if (const auto found = buttonCodes.find(button); found != buttonCodes.end())
        return openActionSelection(found->second);

    for (int hand = 1; hand <= numHands; ++hand)
    {
        auto& toggles = hands[size_t(handIndex(hand))].toggles;
        for (std::size_t row = 0; row < toggles.size(); ++row)
        {
            if (button == toggles[row].mouse.get())
                return setMoveLikeGamepad(hand, row, !button->getToggleState());
            if (button == toggles[row].gamepad.get())
                return setMoveLikeGamepad(hand, row, button->getToggleState());
        }
    }
}

//==============================================================================
void GestureMappingComponent::openActionSelection(GestureCode code)
{
    // Remembered for storeSelection, which writes the chosen action under this code.
    currentGestureCode = code;
    // With no document open, the popup shows a default config.
    const auto config = document != nullptr ? document->getGestureConfig(code) : GestureConfig();

    // Made on first use: no window exists until an action is chosen.
    if (actionPopup == nullptr)
    {
        // Uses the key reader from services when one is given, and the platform default otherwise.
        auto& reader =
            services.keyReader != nullptr ? *services.keyReader : NativeKeyReader::getDefault();
        auto selection = std::make_unique<ActionSelectionComponent>(this, reader);
        selection->setTooltipWindow(services.tooltipWindow);
        // Keeps a raw pointer so that later openings can prepare the same selection component.
        actionSelection = selection.get();
        actionPopup = std::make_unique<PopupDialogWindow>(
            selection.release(), juce::translate("select an action"), reader);
    }

    // The title says "Change" when an action is already bound and "Select" when it is not.
    auto title = juce::translate(config.action != ActionKind::none ? "Change the action for {type}"
                                                                   : "Select an action for {type}");
    title = title.replace("{type}", GestureRowText::title(code));

    // Prepares the component for the gesture before loading that gesture's config into it.
    actionSelection->prepareForGesture(code);
    actionSelection->loadGestureConfig(config);
    // The popup is modal; the message loop drives it until a choice hides it.
    actionPopup->openPopup(title);
}

void GestureMappingComponent::storeSelection(ActionKind kind, juce::ModifierKeys modifiers,
                                             int keyCode, std::uint32_t nativeCode,
                                             const juce::String& path,
                                             const juce::String& description)
{
    // Closes the popup even when nothing can be stored.
    if (actionPopup != nullptr)
        actionPopup->closeButtonPressed();
    // Stores nothing when no row is pending or no document is open.
    if (currentGestureCode == 0 || document == nullptr)
        return;
    const auto code = currentGestureCode;
    // Clears the pending code before writing, so a second callback for the same choice stores
    // nothing.
    currentGestureCode = 0;
    document->setGestureConfig(
        GestureConfig(code, kind, modifiers, keyCode, nativeCode, path, description), true);
}

void GestureMappingComponent::actionSelected(int actionKind, juce::ModifierKeys modifiers,
                                             const juce::String& description)
{
    // keyCode -1 and nativeCode 0 mean that no key is part of this action.
    storeSelection(ActionKind(actionKind), modifiers, -1, 0, {}, description);
}

void GestureMappingComponent::keyPressSelected(const CapturedKey& key, juce::ModifierKeys modifiers,
                                               const juce::String& description)
{
    // Merges the chosen modifiers with the key's own flags; for example, Ctrl chosen plus a key
    // that carries Shift stores Ctrl+Shift.
    storeSelection(ActionKind::keyPress,
                   juce::ModifierKeys(modifiers.getRawFlags() | key.getModifierFlags()),
                   key.getKeyCode(), key.nativeCode, {}, description);
}

void GestureMappingComponent::systemKeySelected(int systemKeyCode, const juce::String& description)
{
    storeSelection(ActionKind::systemKey, {}, systemKeyCode, 0, {}, description);
}

void GestureMappingComponent::fileSelected(const juce::String& path,
                                           const juce::String& description)
{
    if (path.isEmpty()) // nothing chosen yet: the popup stays open
        return;
    storeSelection(ActionKind::launchFile, {}, -1, 0, path, description);
}

void GestureMappingComponent::descriptionSelected(const GestureConfig& configuration,
                                                  const juce::String& description)
{
    // Keeps every field of the given configuration except the description, which is replaced.
    storeSelection(configuration.action, configuration.modifierFlags, configuration.keyCode,
                   configuration.nativeCode, configuration.path, description);
}

//==============================================================================
void GestureMappingComponent::setMoveLikeGamepad(int hand, std::size_t row, bool gamepad)
{
    if (document == nullptr)
        return;
    // Uses the same per-hand getter/setter table as refreshSettings; the setter returns a new
    // config with the flag changed.
    const auto& field = Layout::toggleRows()[row].moveLikeGamepad[handIndex(hand)];
    document->setDocumentConfig((document->getDocumentConfig().*field.set)(gamepad), true);
}

void GestureMappingComponent::sliderValueChanged(juce::Slider* slider)
{
    // A null slider is ignored.
    if (slider != nullptr)
        storeSlider(*slider);
}

void GestureMappingComponent::storeSlider(const juce::Slider& slider)
{
    const auto found = sliderFields.find(&slider);
    // Ignores sliders this editor did not create, and edits made while no document is open.
    if (found == sliderFields.end() || document == nullptr)
        return;
    const auto& where = found->second;
    const auto& row = Layout::sliderRows()[where.row];
    // Picks the speed or rest field of this row for the slider's hand.
    const auto& field = where.speed ? row.speed[where.hand] : row.rest[where.hand];
    const int value = int(slider.getValue()); // whole percent, cut off
    document->setDocumentConfig((document->getDocumentConfig().*field.set)(value), true);
}

//==============================================================================
void GestureMappingComponent::paint(juce::Graphics& g)
{
    // The colour is set outside the saved state, so it stays in effect for the title painting
    // below as well.
    g.setColour(panelFill);
    {
        // Beneath a lit bar the bar draws the fill itself, in the same blend as its
        // own colour.
        const juce::Graphics::ScopedSaveState state(g);
        // Cuts lit bars out of the clip so the panel fill is not drawn twice beneath them.
        for (const auto& [bar, painter] : bars)
            if (painter->isDrawingGround())
                g.excludeClipRegion(bar->getBounds());
        for (int hand = 1; hand <= numHands; ++hand)
            fillRoundedPanel(g, Layout::panelFill(hand), panelCorner);
    }

    // Draws the title label into this component's graphics.
    titleLabel.paintInParent(g);
}

void GestureMappingComponent::resized()
{
    // Every child has fixed bounds; the panels are the only ones that follow the
    // layout's rectangles here.
    for (int hand = 1; hand <= numHands; ++hand)
        panels[handIndex(hand)].setBounds(Layout::panelBounds(hand));
    titleLabel.setBounds(Layout::titleBounds());
}

bool GestureMappingComponent::hitTest(int x, int y)
{
    // Buttons light up under the pointer; a pointer the hands move would repaint
    // them over and over while it crosses the window.
    if (services.pointerSteered && services.pointerSteered())
        return false;
    return juce::Component::hitTest(x, y);
}

//==============================================================================
void GestureMappingComponent::setHighlightsVisible(bool visible)
{
    // Turns the gesture highlights on or off as a whole.
    highlights.setEnabled(visible);
}

void GestureMappingComponent::processGesture(GestureCode code, float value)
{
    // Gesture values only drive the highlights; nothing here changes the document.
    highlights.processGesture(code, value);
}

//==============================================================================
bool GestureMappingComponent::keyPressed(const juce::KeyPress&, juce::Component*)
{
    // Never consumes a key, so key presses go on to other listeners.
    return false;
}

bool GestureMappingComponent::keyStateChanged(bool, juce::Component*)
{
    // Any key going up or down may change the held modifiers; returns false so the event still
    // passes on.
    updatePictureMode();
    return false;
}

void GestureMappingComponent::modifierKeysChanged(const juce::ModifierKeys&)
{
    // On X11 a modifier key alone changes the modifiers without a key-state
    // change, so both roads lead here.
    updatePictureMode();
}

void GestureMappingComponent::updatePictureMode()
{
    // Uses the modifier source from services when one is given, and otherwise reads the keyboard's
    // current state.
    const auto mods = services.heldModifiers ? services.heldModifiers()
                                             : juce::ModifierKeys::getCurrentModifiersRealtime();
    const bool egg = mods.isShiftDown() && mods.isCtrlDown() && mods.isAltDown();

    int mode = 0;
    if (egg)
    {
        bool anyMouse = false, anyGamepad = false;
        for (const auto& controls : hands)
            for (const auto& pair : controls.toggles)
            {
                anyMouse = anyMouse || pair.mouse->getToggleState();
                anyGamepad = anyGamepad || pair.gamepad->getToggleState();
            }
        // The mode is 0 when the keys are not all held. While they are held it is 3 if both kinds
        // are ticked anywhere, 2 if only Gamepad is, and 1 otherwise, including when no toggle
        // rows exist.
        mode = anyMouse && anyGamepad ? 3 : (anyGamepad ? 2 : 1);
    }
    // Reports the mode on every call, even when it has not changed.
    if (services.setPictureMode)
        services.setPictureMode(mode);

    // The timer and the captions below change only when the held state flips.
    if (egg == pictureEggShown)
        return;
    pictureEggShown = egg;
    if (egg)
        modifierPoll->startTimer(50);
    else
        modifierPoll->stopTimer();
    // The captions switch between their normal and alternate texts together with the poll.
    const auto mouseText = egg ? juce::translate("Zorvik") : juce::translate("Mouse");
    const auto gamepadText = egg ? juce::translate("Talmer") : juce::translate("Gamepad");
    for (auto& controls : hands)
        for (auto& pair : controls.toggles)
        {
            pair.mouse->setButtonText(mouseText);
            pair.gamepad->setButtonText(gamepadText);
        }
}

} // namespace korvana
