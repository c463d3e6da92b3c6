/*
 * Shows one profile notice window at a time. show() deletes any previous window, builds a Window
 * sized to its text, centres it horizontally near the top of the first display's user area, lifts
 * it and starts the lifeMs timer. The timer, hide() or the destructor then stop the timer and
 * delete the window. The private Window only paints a rounded dark panel with a large title and a
 * smaller detail line.
 */
#include "feedback/ProfileNotice.h"

namespace korvana
{

class ProfileNotice::Window : public juce::Component
{
public:
    Window(const juce::String& t, const juce::String& d)
        : title(t)
        , detail(d)
    {
        // The title and detail are joined with a dash, or the title alone is used when the detail
        // is empty.
        setName(detail.isEmpty() ? title : title + " - " + detail);
        // The width is the wider text plus 48 pixels (24 on each side, matching reduced(24, 10) in
        // paint), clamped to 260..900. For example, a 300.2-pixel title gives 301 + 48 = 349.
        const int width =
            juce::jlimit(260, 900,
                         (int)std::ceil(juce::jmax(titleFont().getStringWidthFloat(title),
                                                   detailFont().getStringWidthFloat(detail))) +
                             48);
        // The height is 58 pixels for a title alone and 84 when a detail line sits below the
        // 38-pixel title band.
        setSize(width, detail.isEmpty() ? 58 : 84);
        // Not opaque, so the corners outside the rounded panel are left unpainted.
        setOpaque(false);
    }

    void paint(juce::Graphics& g) override
    {
        g.setColour(juce::Colour(0xe0202020));
        g.fillRoundedRectangle(getLocalBounds().toFloat(), 12.0f);
        g.setColour(juce::Colour(0xff666666));
        // Inset by half a pixel so the 1-pixel outline falls inside the bounds.
        g.drawRoundedRectangle(getLocalBounds().toFloat().reduced(0.5f), 12.0f, 1.0f);
        auto area = getLocalBounds().reduced(24, 10);
        g.setColour(juce::Colours::white);
        g.setFont(titleFont());
        // The title fills the top 38 pixels of the inner area and the detail gets the rest; each
        // is fitted to a single line.
        g.drawFittedText(title, area.removeFromTop(38), juce::Justification::centred, 1);
        g.setColour(juce::Colour(0xffcdcdcd));
        g.setFont(detailFont());
        g.drawFittedText(detail, area, juce::Justification::centred, 1);
    }

private:
    static juce::Font titleFont() { return juce::Font(26.0f, juce::Font::bold); }
    static juce::Font detailFont() { return juce::Font(16.0f); }

    juce::String title, detail;
};

ProfileNotice::ProfileNotice(WindowLifter l)
    : lift(std::move(l))
{
}

ProfileNotice::~ProfileNotice()
{
    hide();
}

void ProfileNotice::show(const juce::String& title, const juce::String& detail)
{
    // Deleting any previous window first makes a new notice replace the old one and restart the
    // timer.
    hide();
    window = std::make_unique<Window>(title, detail);

    const auto& displays = juce::Desktop::getInstance().getDisplays().displays;
    // When no display is known, a 1280 x 720 area at the origin is assumed.
    const auto area = displays.isEmpty() ? juce::Rectangle<int>(0, 0, 1280, 720)
                                         : displays.getReference(0).userArea;
    // With an area at x 0 and 1920 wide and a 349-pixel window, x is 960 - 174 = 786, and y is 48
    // pixels below the area's top.
    window->setTopLeftPosition(area.getCentreX() - window->getWidth() / 2, area.getY() + 48);
    window->setAlwaysOnTop(true);
    window->addToDesktop(juce::ComponentPeer::windowIsTemporary |
                             juce::ComponentPeer::windowIgnoresMouseClicks |
                             juce::ComponentPeer::windowIgnoresKeyPresses,
                         nullptr);
    // The lift can happen only after addToDesktop, because the peer and its native handle exist
    // only from then on.
    if (auto* peer = window->getPeer(); peer != nullptr && lift)
        lift(peer->getNativeHandle());
    window->setVisible(true);
    // The timer fires once in effect, since timerCallback calls hide, which stops it.
    startTimer(lifeMs);
}

void ProfileNotice::hide()
{
    stopTimer();
    window = nullptr;
}

bool ProfileNotice::isShowing() const
{
    return window != nullptr;
}

juce::Component* ProfileNotice::getWindow() const
{
    return window.get();
}

void ProfileNotice::timerCallback()
{
    hide();
}

} // namespace korvana
