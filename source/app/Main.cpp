#include <juce_gui_basics/juce_gui_basics.h>

namespace korvana
{

/** Until the application shell is in place, Korvana opens a window that says it
    is starting. */
class StartupApplication final : public juce::JUCEApplication
{
public:
    const juce::String getApplicationName() override { return "Korvana"; }
    const juce::String getApplicationVersion() override { return JUCE_APPLICATION_VERSION_STRING; }
    bool moreThanOneInstanceAllowed() override { return false; }

    void initialise(const juce::String&) override { window = std::make_unique<StartupWindow>(); }

    void shutdown() override { window = nullptr; }

    void systemRequestedQuit() override { quit(); }

private:
    class StartupWindow final : public juce::DocumentWindow
    {
    public:
        StartupWindow()
            : juce::DocumentWindow("Korvana", juce::Colours::darkgrey,
                                   juce::DocumentWindow::allButtons)
        {
            label.setText(TRANS("{product} is starting...").replace("{product}", "Korvana"),
                          juce::dontSendNotification);
            label.setJustificationType(juce::Justification::centred);
            label.setSize(360, 120);
            setUsingNativeTitleBar(true);
            setContentNonOwned(&label, true);
            centreWithSize(getWidth(), getHeight());
            setVisible(true);
        }

        void closeButtonPressed() override
        {
            juce::JUCEApplication::getInstance()->systemRequestedQuit();
        }

    private:
        juce::Label label;
    };

    std::unique_ptr<StartupWindow> window;
};

} // namespace korvana

START_JUCE_APPLICATION(korvana::StartupApplication)
