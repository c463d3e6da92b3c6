/*
 * Builds the program's look and feel on the V2 drawing. The constructor fills the colour table and
 * picks an interface typeface from the installed fonts. The overrides then draw buttons, check and
 * radio boxes, file browser rows and message boxes on top of the stock drawing or in its place.
 * Window painting, alert drawing and file browser layout also call the optional onWindowPainted
 * and onFileBrowserLaidOut hooks, so the program hears of dialogs the framework opens by itself.
 * drawFocusRing is shared by the button overrides.
 */
#include "editors/KorvanaLookAndFeel.h"

namespace korvana
{

// findInstalledTypeface tries these names front to back, so their order is the order of
// preference.
const juce::StringArray KorvanaLookAndFeel::koreanTypefaces{
    "Arial Unicode MS", "Noto Sans CJK KR", "Noto Sans KR",
    "NanumGothic",      "UnDotum",          "Droid Sans Fallback"};

const juce::StringArray KorvanaLookAndFeel::narrowTypefaces{
    "Arial Narrow", "Liberation Sans Narrow", "Nimbus Sans Narrow"};

KorvanaLookAndFeel::KorvanaLookAndFeel(bool koreanInterface)
    : korean(koreanInterface)
{
    setColour(juce::TextEditor::focusedOutlineColourId, juce::Colour(0x00000000));
    setColour(juce::TextEditor::outlineColourId, juce::Colour(0x00000000));
    setColour(juce::TextButton::buttonColourId, juce::Colour(0xffacacac));
    setColour(juce::ScrollBar::thumbColourId, juce::Colour(0xff999999));
    setColour(juce::ScrollBar::trackColourId, juce::Colour(0xff666666));
    setColour(juce::PopupMenu::backgroundColourId, juce::Colour(0xffeeeeee));
    setColour(juce::CaretComponent::caretColourId, juce::Colour(0xffbbbbbb));
    // A transparent background and button leave only the combo box's outline, text and arrow
    // drawn.
    setColour(juce::ComboBox::backgroundColourId, juce::Colour(0x00000000));
    setColour(juce::ComboBox::textColourId, juce::Colour(0xffffffff));
    setColour(juce::ComboBox::outlineColourId, juce::Colour(0xff666666));
    setColour(juce::ComboBox::buttonColourId, juce::Colour(0x00000000));
    setColour(juce::ComboBox::arrowColourId, juce::Colour(0xffffffff));
    setColour(juce::AlertWindow::backgroundColourId, juce::Colour(0xff1e1e1e));
    setColour(juce::AlertWindow::textColourId, juce::Colours::white);
    setColour(juce::AlertWindow::outlineColourId, juce::Colour(0xff444444));
    // The file chooser: light text on the dark window.
    setColour(juce::DirectoryContentsDisplayComponent::textColourId, juce::Colours::white);
    setColour(juce::FileBrowserComponent::currentPathBoxTextColourId, juce::Colours::white);
    setColour(juce::FileBrowserComponent::currentPathBoxBackgroundColourId,
              juce::Colour(0xff2a2a2a));
    setColour(juce::FileBrowserComponent::currentPathBoxArrowColourId, juce::Colour(0xffcccccc));
    setColour(juce::FileChooserDialogBox::titleTextColourId, juce::Colours::white);
    setColour(juce::FileBrowserComponent::filenameBoxTextColourId, juce::Colours::black);
    setColour(juce::FileBrowserComponent::filenameBoxBackgroundColourId, juce::Colours::white);
    setColour(juce::Label::textColourId, juce::Colours::white);
    setColour(juce::ListBox::backgroundColourId, juce::Colour(0xff2a2a2a));
    setColour(juce::ResizableWindow::backgroundColourId, juce::Colour(0xff1e1e1e));

    if (korean)
    {
        // Every font made from a height alone now has Hangul.
        interfaceTypeface = findInstalledTypeface(koreanTypefaces);
        // With no candidate installed the empty name is not set, so the framework's default
        // sans-serif typeface stays in use.
        if (interfaceTypeface.isNotEmpty())
            setDefaultSansSerifTypefaceName(interfaceTypeface);
    }
    else
    {
        // The narrow typeface is used only through getInterfaceFont. Unlike the Korean one, it
        // does not replace the default.
        interfaceTypeface = findInstalledTypeface(narrowTypefaces);
    }
}

KorvanaLookAndFeel::~KorvanaLookAndFeel() = default;

juce::String KorvanaLookAndFeel::findInstalledTypeface(const juce::StringArray& names)
{
    // The installed list is fetched once, on the first call, and kept for the rest of the run, so
    // fonts installed later are not seen.
    static const juce::StringArray installed = juce::Font::findAllTypefaceNames();
    for (const auto& name : names)
        if (installed.contains(name))
            return name;
    // No match gives an empty string, which the constructor and getInterfaceFont read as "use the
    // default typeface".
    return {};
}

juce::Font KorvanaLookAndFeel::getInterfaceFont(float height) const
{
    // An empty name means no candidate was found, so the font names only a height and gets the
    // default typeface.
    if (interfaceTypeface.isEmpty())
        return juce::Font(height, juce::Font::plain);
    return juce::Font(interfaceTypeface, height, juce::Font::plain);
}

void KorvanaLookAndFeel::drawButtonText(juce::Graphics& g, juce::TextButton& button, bool, bool)
{
    g.setFont(getTextButtonFont(button, button.getHeight()));

    // A toggled-on button uses its "on" text colour, and a disabled button draws its text at half
    // alpha.
    const auto colourId = button.getToggleState() ? juce::TextButton::textColourOnId
                                                  : juce::TextButton::textColourOffId;
    g.setColour(button.findColour(colourId).withMultipliedAlpha(button.isEnabled() ? 1.0f : 0.5f));

    const int width = button.getWidth();
    const int height = button.getHeight();
    // Example, for a 100 x 24 button with a 15-pixel font: yIndent is min(4, 7) = 4, cornerSize is
    // 12 and fontHeight is 9. A free side then gets min(9, 2 + 12/2) = 8, and a side joined to
    // another button gets min(9, 2 + 3) = 5.
    const int yIndent = juce::jmin(4, button.proportionOfHeight(0.3f));
    const int cornerSize = juce::jmin(width, height) / 2;
    const int fontHeight = juce::roundToInt(g.getCurrentFont().getHeight() * 0.6f);
    const int leftIndent =
        juce::jmin(fontHeight, 2 + cornerSize / (button.isConnectedOnLeft() ? 4 : 2));
    const int rightIndent =
        juce::jmin(fontHeight, 2 + cornerSize / (button.isConnectedOnRight() ? 4 : 2));

    // One line only: squeezed to 70 % of its width first, then cut short.
    g.drawFittedText(button.getButtonText(), leftIndent, yIndent, width - leftIndent - rightIndent,
                     height - yIndent * 2, juce::Justification::centred, 1, 0.7f);
}

void KorvanaLookAndFeel::drawFocusRing(juce::Graphics& g, juce::Component& component,
                                       juce::Rectangle<float> area, float cornerSize)
{
    // Only a component that has the focus itself (not through a child) and is on screen gets a
    // ring, so callers can call this every time they paint.
    if (!component.hasKeyboardFocus(false) || !component.isShowing())
        return;
    g.setColour(juce::Colour(focusRingColour));
    // The area is reduced by a pixel so that the 2-pixel stroke, which is centred on the path,
    // stays inside the area and is not clipped at its edge.
    g.drawRoundedRectangle(area.reduced(1.0f), cornerSize, 2.0f);
}

void KorvanaLookAndFeel::drawButtonBackground(juce::Graphics& g, juce::Button& button,
                                              const juce::Colour& background, bool isMouseOver,
                                              bool isDown)
{
    juce::LookAndFeel_V2::drawButtonBackground(g, button, background, isMouseOver, isDown);
    // The ring is drawn after the stock background so that it lies on top.
    drawFocusRing(g, button, button.getLocalBounds().toFloat(), 4.0f);
}

void KorvanaLookAndFeel::drawToggleButton(juce::Graphics& g, juce::ToggleButton& button,
                                          bool isMouseOver, bool isDown)
{
    // Example: a 16-pixel-high toggle gets fontSize min(15, 12) = 12 and a 13.2-pixel box, placed
    // at y (16 - 13.2) / 2 = 1.4.
    const float fontSize = juce::jmin(15.0f, float(button.getHeight()) * 0.75f);
    const float tickWidth = fontSize * 1.1f;

    drawTickBox(g, button, 4.0f, (float(button.getHeight()) - tickWidth) * 0.5f, tickWidth,
                tickWidth, button.getToggleState(), button.isEnabled(), isMouseOver, isDown);

    g.setColour(button.findColour(juce::ToggleButton::textColourId));
    g.setFont(fontSize);
    if (!button.isEnabled())
        g.setOpacity(0.5f);
    const int textX = juce::roundToInt(tickWidth) + 10;
    g.drawFittedText(button.getButtonText(), textX, 0, button.getWidth() - textX - 2,
                     button.getHeight(), juce::Justification::centredLeft, 10);

    if (button.hasKeyboardFocus(false))
    {
        // The ring covers the box and the text, not the whole button. Its width is the measured
        // text width plus 6, capped at the room left after textX.
        const auto textWidth =
            juce::jmin(button.getWidth() - textX,
                       juce::Font(fontSize).getStringWidth(button.getButtonText()) + 6);
        drawFocusRing(g, button,
                      juce::Rectangle<float>(1.0f, 1.0f, float(textX + textWidth),
                                             float(button.getHeight() - 2)),
                      4.0f);
    }
}

void KorvanaLookAndFeel::drawTickBox(juce::Graphics& g, juce::Component& component, float x,
                                     float y, float w, float h, bool ticked, bool isEnabled,
                                     bool isMouseOver, bool)
{
    // Any component can arrive here. Only a Button with a nonzero radio group id is drawn round,
    // and anything else is drawn as a square check box.
    const auto* button = dynamic_cast<juce::Button*>(&component);
    const bool radio = button != nullptr && button->getRadioGroupId() != 0;
    const juce::Rectangle<float> box(x, y, w, h);
    const float alpha = isEnabled ? 1.0f : 0.5f;

    g.setColour(juce::Colour(0xff2a2a2a).withMultipliedAlpha(alpha));
    if (radio)
        g.fillEllipse(box);
    else
        g.fillRoundedRectangle(box, 3.0f);
    g.setColour(juce::Colour(isMouseOver ? 0xffdddddd : 0xffaaaaaa).withMultipliedAlpha(alpha));
    if (radio)
        g.drawEllipse(box.reduced(0.5f), 1.2f);
    else
        g.drawRoundedRectangle(box.reduced(0.5f), 3.0f, 1.2f);

    if (!ticked)
        return;
    g.setColour(juce::Colours::white.withMultipliedAlpha(alpha));
    if (radio)
    {
        // The dot is inset by 28% of the width on each side, so it spans the middle 44% of the
        // box.
        g.fillEllipse(box.reduced(w * 0.28f));
        return;
    }
    juce::Path tick;
    // The tick's three points are fractions of the box, so it scales with any box size, and its
    // stroke is 14% of the box width.
    tick.startNewSubPath(x + w * 0.22f, y + h * 0.52f);
    tick.lineTo(x + w * 0.42f, y + h * 0.72f);
    tick.lineTo(x + w * 0.78f, y + h * 0.28f);
    g.strokePath(tick, juce::PathStrokeType(w * 0.14f, juce::PathStrokeType::curved,
                                            juce::PathStrokeType::rounded));
}

void KorvanaLookAndFeel::drawFileBrowserRow(juce::Graphics& g, int width, int height,
                                            const juce::File& file, const juce::String& filename,
                                            juce::Image* icon, const juce::String& fileSize,
                                            const juce::String& fileTime, bool isDirectory,
                                            bool isItemSelected, int itemIndex,
                                            juce::DirectoryContentsDisplayComponent& list)
{
    auto time = fileTime;
    // The Korean date is rebuilt in numbers from the file's own modification time. The framework's
    // text is kept when it is empty or the file is a default File().
    if (korean && fileTime.isNotEmpty() && file != juce::File())
        time = file.getLastModificationTime().formatted("%Y. %m. %d. %H:%M");
    // The framework draws a file's size and time in dark grey, unreadable on this
    // dark list: the row is drawn without them, and they are added in light grey
    // where the framework puts them.
    juce::LookAndFeel_V2::drawFileBrowserRow(g, width, height, file, filename, icon, {}, {},
                                             isDirectory, isItemSelected, itemIndex, list);
    // The two columns are drawn only in rows wider than 450 pixels and never for folders. Example:
    // an 800-wide row puts the size right-aligned in 560 to 632 and the time in 640 to 792.
    if (width > 450 && !isDirectory)
    {
        const auto sizeX = juce::roundToInt((float)width * 0.7f);
        const auto dateX = juce::roundToInt((float)width * 0.8f);
        g.setFont((float)height * 0.5f);
        g.setColour(juce::Colour(isItemSelected ? 0xff303030 : 0xffb0b0b0));
        g.drawFittedText(fileSize, sizeX, 0, dateX - sizeX - 8, height,
                         juce::Justification::centredRight, 1);
        g.drawFittedText(time, dateX, 0, width - 8 - dateX, height,
                         juce::Justification::centredRight, 1);
    }
}

int KorvanaLookAndFeel::getAlertBoxWindowFlags()
{
    // Only these three flags are set, so message boxes appear on the taskbar with a native title
    // bar and a close button.
    return juce::ComponentPeer::windowAppearsOnTaskbar | juce::ComponentPeer::windowHasTitleBar |
           juce::ComponentPeer::windowHasCloseButton;
}

void KorvanaLookAndFeel::layoutFileBrowserComponent(juce::FileBrowserComponent& browser,
                                                    juce::DirectoryContentsDisplayComponent* list,
                                                    juce::FilePreviewComponent* preview,
                                                    juce::ComboBox* currentPathBox,
                                                    juce::TextEditor* filenameBox,
                                                    juce::Button* goUpButton)
{
    // The stock layout runs first, so the hook sees the browser's children already placed. An
    // unset hook is skipped.
    juce::LookAndFeel_V2::layoutFileBrowserComponent(browser, list, preview, currentPathBox,
                                                     filenameBox, goUpButton);
    if (onFileBrowserLaidOut)
        onFileBrowserLaidOut(browser);
}

juce::AttributedString
KorvanaLookAndFeel::createFileChooserHeaderText(const juce::String&,
                                                const juce::String& instructions)
{
    // The title argument is dropped. Only the instructions appear, centred in a 14-pixel font in
    // the chooser's title text colour, and empty instructions give an empty header.
    juce::AttributedString text;
    text.setJustification(juce::Justification::centred);
    if (instructions.isNotEmpty())
        text.append(instructions, juce::Font(14.0f),
                    findColour(juce::FileChooserDialogBox::titleTextColourId));
    return text;
}

void KorvanaLookAndFeel::fillResizableWindowBackground(juce::Graphics& g, int w, int h,
                                                       const juce::BorderSize<int>& border,
                                                       juce::ResizableWindow& window)
{
    // The stock background is filled before the hook runs, so the window is painted even when no
    // hook is set.
    juce::LookAndFeel_V2::fillResizableWindowBackground(g, w, h, border, window);
    if (onWindowPainted)
        onWindowPainted(window);
}

void KorvanaLookAndFeel::drawAlertBox(juce::Graphics& g, juce::AlertWindow& alert,
                                      const juce::Rectangle<int>& textArea,
                                      juce::TextLayout& textLayout)
{
    // Unlike fillResizableWindowBackground, the hook runs here before any of the box is drawn.
    if (onWindowPainted)
        onWindowPainted(alert);
    g.fillAll(alert.findColour(juce::AlertWindow::backgroundColourId));

    int iconSpace = 0;
    // Only an alert with an icon type gets the sign and the 80-pixel indent. With NoIcon, the text
    // uses the whole text area.
    if (alert.getAlertType() != juce::MessageBoxIconType::NoIcon)
    {
        // A round sign in the box's top left corner, wholly inside it.
        const float size = 44.0f;
        const juce::Rectangle<float> sign(float(textArea.getX()), float(textArea.getY()), size,
                                          size);
        // Information is the starting case. A warning changes both colour and character, while a
        // question keeps the information colour and shows "?".
        juce::Colour colour(0xff3d8fd6);
        juce::String character("i");
        if (alert.getAlertType() == juce::MessageBoxIconType::WarningIcon)
        {
            colour = juce::Colour(0xffd98c1f);
            character = "!";
        }
        else if (alert.getAlertType() == juce::MessageBoxIconType::QuestionIcon)
        {
            character = "?";
        }
        g.setColour(colour);
        g.fillEllipse(sign);
        g.setColour(juce::Colours::white);
        // The character is bold at 70% of the 44-pixel sign, about 31 pixels.
        g.setFont(juce::Font(size * 0.7f, juce::Font::bold));
        g.drawText(character, sign, juce::Justification::centred, false);
        iconSpace = 80; // the room the box's layout leaves for a sign
    }

    g.setColour(alert.findColour(juce::AlertWindow::textColourId));
    // Example: a 400-wide text area with a sign leaves 320 pixels for the text.
    textLayout.draw(g, textArea.withTrimmedLeft(iconSpace).toFloat());

    g.setColour(alert.findColour(juce::AlertWindow::outlineColourId));
    // A one-pixel outline round the whole box is drawn last, above the background.
    g.drawRect(alert.getLocalBounds());
}

void KorvanaLookAndFeel::drawPopupMenuBackground(juce::Graphics& g, int, int)
{
    g.fillAll(findColour(juce::PopupMenu::backgroundColourId));
}

juce::Button* KorvanaLookAndFeel::createFilenameComponentBrowseButton(const juce::String& text)
{
    // The colours are set on this button itself, so they apply only to browse buttons and take
    // precedence over the look and feel's colour table.
    auto* button =
        new juce::TextButton(text, juce::translate("click to browse for a different file"));
    button->setColour(juce::TextButton::buttonColourId, juce::Colour(0x73000000));
    button->setColour(juce::TextButton::buttonOnColourId, juce::Colour(0x73ffffff));
    button->setColour(juce::TextButton::textColourOffId, juce::Colours::white);
    button->setColour(juce::TextButton::textColourOnId, juce::Colours::white);
    return button;
}

void KorvanaLookAndFeel::layoutFilenameComponent(juce::FilenameComponent& component,
                                                 juce::ComboBox* filenameBox,
                                                 juce::Button* browseButton)
{
    // If either part is missing, neither is moved.
    if (browseButton == nullptr || filenameBox == nullptr)
        return;

    // The browse button takes a fixed 40 pixels at the right, and the filename box takes the rest
    // less a 4-pixel gap. Example: in a 300-wide component the button sits at x 260 and the box is
    // 256 wide.
    browseButton->setBounds(component.getWidth() - 40, 0, 40, component.getHeight());
    filenameBox->setBounds(0, 0, browseButton->getX() - 4, component.getHeight());
}

} // namespace korvana
