/*
 * Builds the body of a popup window. It holds a title label that doubles as a drag handle, a round
 * close button drawn from paths, and a hosted component whose size decides the whole content size.
 * Mouse events from the title label reach this component through a mouse listener, and they move
 * the top-level window with a ComponentDragger. The close button calls the enclosing
 * DocumentWindow's closeButtonPressed, so the window decides what closing means.
 */
#include "editors/PopupDialogContentComponent.h"

namespace korvana
{

PopupDialogContentComponent::PopupDialogContentComponent(juce::Component* hostedComponent,
                                                         const juce::String& title)
    : hosted(hostedComponent)
{
    titleLabel.setName("title label");
    titleLabel.setText(title, juce::dontSendNotification);
    titleLabel.setFont(juce::Font(16.0f, juce::Font::plain));
    titleLabel.setJustificationType(juce::Justification::centred);
    titleLabel.setEditable(false, false, false);
    titleLabel.setColour(juce::Label::textColourId, juce::Colour(0x99ffffff));
    // Receiving the label's mouse events here is what makes the title strip a drag handle; the
    // destructor removes the listener again.
    titleLabel.addMouseListener(this, false);
    addAndMakeVisible(titleLabel);
    // Kept above the hosted component, which starts at y 30 and so overlaps the 32-pixel title by
    // 2 pixels.
    titleLabel.setAlwaysOnTop(true);

    closeButton =
        std::make_unique<juce::DrawableButton>("closePopup", juce::DrawableButton::ImageFitted);
    const auto normal = createCloseImage(false);
    const auto over = createCloseImage(true);
    // The button draws its own copies of the images, so the local drawables can be freed when the
    // constructor returns.
    closeButton->setImages(normal.get(), over.get());
    closeButton->setTooltip(juce::translate("Close popup"));
    closeButton->setEdgeIndent(0);
    // Clicking close never takes keyboard focus away from a control inside the popup.
    closeButton->setWantsKeyboardFocus(false);
    closeButton->addListener(this);
    addAndMakeVisible(*closeButton);
    closeButton->setAlwaysOnTop(true);
    // Placed inside the title strip at the top left; always-on-top keeps it above the title label,
    // which covers the whole strip.
    closeButton->setBounds(8, 8, 17, 17);

    // The size is the hosted size plus the margins. A 200 x 100 hosted component gives 212 x 144;
    // with none the content is 12 x 44.
    int width = extraWidth, height = extraHeight;
    if (hosted != nullptr)
    {
        addAndMakeVisible(*hosted);
        hosted->setTopLeftPosition(hostedX, hostedY);
        width += hosted->getWidth();
        height += hosted->getHeight();
    }
    setSize(width, height);
}

PopupDialogContentComponent::~PopupDialogContentComponent()
{
    titleLabel.removeMouseListener(this);
}

std::unique_ptr<juce::Drawable> PopupDialogContentComponent::createCloseImage(bool mouseOver)
{
    // Drawn in a 120 x 120 box: the ring's diameter, around the 100 x 100 disc.
    constexpr float centre = 60.0f;
    auto image = std::make_unique<juce::DrawableComposite>();

    auto ring = std::make_unique<juce::DrawablePath>();
    juce::Path ringPath;
    ringPath.addEllipse(0.0f, 0.0f, 120.0f, 120.0f);
    ring->setPath(ringPath);
    ring->setFill(juce::Colour(0x99ffffff));
    image->addAndMakeVisible(ring.release());

    // The disc with the cross cut out: even-odd filling of the disc and a plus sign
    // (bars 14 wide) turned by a quarter of pi.
    juce::Path cross;
    cross.addRectangle(centre - 32.0f, centre - 7.0f, 64.0f, 14.0f);
    // The vertical bar is split into two pieces above and below the horizontal one, so no area is
    // covered twice; under even-odd filling an overlap would fill the centre back in.
    cross.addRectangle(centre - 7.0f, centre - 32.0f, 14.0f, 25.0f);
    cross.addRectangle(centre - 7.0f, centre + 7.0f, 14.0f, 25.0f);
    // Rotating about the box centre turns the plus sign into an X.
    cross.applyTransform(juce::AffineTransform::rotation(0.78525f, centre, centre));

    juce::Path disc;
    disc.addEllipse(centre - 50.0f, centre - 50.0f, 100.0f, 100.0f);
    disc.addPath(cross);
    // Even-odd filling turns the cross into a hole in the disc, so the ring shows through it.
    disc.setUsingNonZeroWinding(false);

    auto discDrawable = std::make_unique<juce::DrawablePath>();
    discDrawable->setPath(disc);
    discDrawable->setFill(juce::Colour(mouseOver ? 0x59000000u : 0xcc000000u));
    image->addAndMakeVisible(discDrawable.release());

    return image;
}

void PopupDialogContentComponent::paint(juce::Graphics& g)
{
    const auto width = (float)getWidth();
    const auto height = (float)getHeight();

    g.setColour(juce::Colour(0xddffffff));
    // The title strip is painted first, and the rounded panel drawn next covers it.
    g.fillRect(5.0f, 5.0f, width - 10.0f, 25.0f);

    g.setColour(juce::Colour(0xe8000000));
    g.fillRoundedRectangle(3.0f, 3.0f, width - 6.0f, height - 6.0f, 5.0f);

    g.setColour(juce::Colour(0xffa3a3a3));
    // The outline is drawn last, over the filled panel.
    g.drawRoundedRectangle(3.0f, 3.0f, width - 6.0f, height - 6.0f, 5.0f, 2.7f);
}

void PopupDialogContentComponent::resized()
{
    // Only the title is laid out here; the hosted component keeps the position and size the
    // constructor gave it.
    titleLabel.setBounds(0, 0, getWidth(), titleHeight);
}

void PopupDialogContentComponent::buttonClicked(juce::Button* button)
{
    if (button != closeButton.get())
        return;
    // Outside a DocumentWindow the close button does nothing.
    if (auto* window = dynamic_cast<juce::DocumentWindow*>(getTopLevelComponent()))
        window->closeButtonPressed();
}

void PopupDialogContentComponent::mouseDown(const juce::MouseEvent& event)
{
    // Events from the content itself or from the hosted component are ignored, so only the title
    // strip drags.
    if (event.eventComponent == &titleLabel)
        windowDragger.startDraggingComponent(getTopLevelComponent(), event);
}

void PopupDialogContentComponent::mouseDrag(const juce::MouseEvent& event)
{
    if (event.eventComponent == &titleLabel)
        windowDragger.dragComponent(getTopLevelComponent(), event, nullptr);
}

} // namespace korvana
