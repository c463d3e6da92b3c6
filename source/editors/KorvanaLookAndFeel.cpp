#include "editors/KorvanaLookAndFeel.h"

namespace korvana
{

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
    setColour(juce::ComboBox::backgroundColourId, juce::Colour(0x00000000));
    setColour(juce::ComboBox::textColourId, juce::Colour(0xffffffff));
    setColour(juce::ComboBox::outlineColourId, juce::Colour(0xff666666));
    setColour(juce::ComboBox::buttonColourId, juce::Colour(0x00000000));
    setColour(juce::ComboBox::arrowColourId, juce::Colour(0xffffffff));

    if (korean)
    {
        // Every font made from a height alone now has Hangul.
        interfaceTypeface = findInstalledTypeface(koreanTypefaces);
        if (interfaceTypeface.isNotEmpty())
            setDefaultSansSerifTypefaceName(interfaceTypeface);
    }
    else
    {
        interfaceTypeface = findInstalledTypeface(narrowTypefaces);
    }
}

KorvanaLookAndFeel::~KorvanaLookAndFeel() = default;

juce::String KorvanaLookAndFeel::findInstalledTypeface(const juce::StringArray& names)
{
    static const juce::StringArray installed = juce::Font::findAllTypefaceNames();
    for (const auto& name : names)
        if (installed.contains(name))
            return name;
    return {};
}

juce::Font KorvanaLookAndFeel::getInterfaceFont(float height) const
{
    if (interfaceTypeface.isEmpty())
        return juce::Font(height, juce::Font::plain);
    return juce::Font(interfaceTypeface, height, juce::Font::plain);
}

void KorvanaLookAndFeel::drawButtonText(juce::Graphics& g, juce::TextButton& button, bool, bool)
{
    g.setFont(getTextButtonFont(button, button.getHeight()));

    const auto colourId = button.getToggleState() ? juce::TextButton::textColourOnId
                                                  : juce::TextButton::textColourOffId;
    g.setColour(button.findColour(colourId).withMultipliedAlpha(button.isEnabled() ? 1.0f : 0.5f));

    const int width = button.getWidth();
    const int height = button.getHeight();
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

void KorvanaLookAndFeel::drawPopupMenuBackground(juce::Graphics& g, int, int)
{
    g.fillAll(findColour(juce::PopupMenu::backgroundColourId));
}

juce::Button* KorvanaLookAndFeel::createFilenameComponentBrowseButton(const juce::String& text)
{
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
    if (browseButton == nullptr || filenameBox == nullptr)
        return;

    browseButton->setBounds(component.getWidth() - 40, 0, 40, component.getHeight());
    filenameBox->setBounds(0, 0, browseButton->getX() - 4, component.getHeight());
}

} // namespace korvana
