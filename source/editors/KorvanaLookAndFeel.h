#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace korvana
{

/** The program's look and feel: the stock V2 drawing with Korvana's colours, one-line
    button texts, plain popup menus and a narrow browse button for file fields. For the
    Korean interface every font that only names a height is drawn in a typeface with
    Hangul. */
class KorvanaLookAndFeel : public juce::LookAndFeel_V2
{
public:
    /** The typefaces tried, in order, for the Korean interface and for the narrow
        interface font; the first one installed wins, else the default typeface. */
    static const juce::StringArray koreanTypefaces;
    static const juce::StringArray narrowTypefaces;

    explicit KorvanaLookAndFeel(bool koreanInterface);
    ~KorvanaLookAndFeel() override;

    bool isKorean() const noexcept { return korean; }

    /** A plain font of the given height in the interface's narrow typeface (or the
        Korean one). */
    juce::Font getInterfaceFont(float height) const;

    void drawButtonText(juce::Graphics&, juce::TextButton&, bool isMouseOverButton,
                        bool isButtonDown) override;
    void drawPopupMenuBackground(juce::Graphics&, int width, int height) override;
    juce::Button* createFilenameComponentBrowseButton(const juce::String& text) override;
    void layoutFilenameComponent(juce::FilenameComponent&, juce::ComboBox* filenameBox,
                                 juce::Button* browseButton) override;

    /** The first of the names that is an installed typeface, or an empty string. */
    static juce::String findInstalledTypeface(const juce::StringArray& names);

private:
    const bool korean;
    juce::String interfaceTypeface;

    JUCE_DECLARE_NON_COPYABLE(KorvanaLookAndFeel)
};

} // namespace korvana
