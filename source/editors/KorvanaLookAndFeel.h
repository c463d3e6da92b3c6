#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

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

    /** Keyboard focus shows as a ring of this colour round the focused control. */
    static constexpr juce::uint32 focusRingColour = 0xff6cb4ff;

    void drawButtonBackground(juce::Graphics&, juce::Button&, const juce::Colour& background,
                              bool isMouseOverButton, bool isButtonDown) override;
    /** Check boxes are square with a tick; buttons of a radio group are round with
        a dot, so the two can be told apart. */
    void drawToggleButton(juce::Graphics&, juce::ToggleButton&, bool isMouseOverButton,
                          bool isButtonDown) override;
    void drawTickBox(juce::Graphics&, juce::Component&, float x, float y, float w, float h,
                     bool ticked, bool isEnabled, bool isMouseOverButton,
                     bool isButtonDown) override;

    /** Called whenever a window or message box paints its background (the file
        chooser, the save question and every other dialog the framework opens on its
        own included): where the program learns that such a window is on the screen,
        whether or not it has the keyboard focus. Runs inside painting. */
    std::function<void(juce::Component& window)> onWindowPainted;

    /** Called when a file browser is laid out, which the framework's file chooser
        does before its window first shows: where the program learns of that window
        early enough to give it the desktop's frame. */
    std::function<void(juce::FileBrowserComponent& browser)> onFileBrowserLaidOut;

    void layoutFileBrowserComponent(juce::FileBrowserComponent&,
                                    juce::DirectoryContentsDisplayComponent*,
                                    juce::FilePreviewComponent*, juce::ComboBox* currentPathBox,
                                    juce::TextEditor* filenameBox,
                                    juce::Button* goUpButton) override;
    /** The chooser's title stands in its window's title bar, not again inside. */
    juce::AttributedString createFileChooserHeaderText(const juce::String& title,
                                                       const juce::String& instructions) override;

    void fillResizableWindowBackground(juce::Graphics&, int w, int h, const juce::BorderSize<int>&,
                                       juce::ResizableWindow&) override;

    /** Message boxes are dark like the program's windows, with the window
        manager's title bar, and their sign inside the box. */
    int getAlertBoxWindowFlags() override;
    void drawAlertBox(juce::Graphics&, juce::AlertWindow&, const juce::Rectangle<int>& textArea,
                      juce::TextLayout&) override;

    /** The file chooser's rows; in Korean the dates are written in numbers, since
        the framework writes month names in English. */
    void drawFileBrowserRow(juce::Graphics&, int width, int height, const juce::File& file,
                            const juce::String& filename, juce::Image* icon,
                            const juce::String& fileSizeDescription,
                            const juce::String& fileTimeDescription, bool isDirectory,
                            bool isItemSelected, int itemIndex,
                            juce::DirectoryContentsDisplayComponent&) override;

    /** Draws the focus ring round the area when the component shows keyboard focus. */
    static void drawFocusRing(juce::Graphics& g, juce::Component& component,
                              juce::Rectangle<float> area, float cornerSize);

    /** The first of the names that is an installed typeface, or an empty string. */
    static juce::String findInstalledTypeface(const juce::StringArray& names);

private:
    const bool korean;
    juce::String interfaceTypeface;

    JUCE_DECLARE_NON_COPYABLE(KorvanaLookAndFeel)
};

} // namespace korvana
