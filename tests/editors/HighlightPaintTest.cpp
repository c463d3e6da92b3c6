// The mapping editor's short cuts for drawing a fading highlight again: the bars
// drawn straight at their alpha, the panels' fill drawn as a plain rectangle inside
// their rounded corners and their outlines left out where they cannot reach. Each
// must leave the picture as it was; the editor drawn in parts must look as the
// editor drawn whole.

#include "editors/GestureMappingComponent.h"
#include "editors/GestureMappingLayout.h"
#include "editors/HighlightBarPainter.h"
#include "editors/LabelTextPainter.h"
#include "editors/PanelOutline.h"

#include "TestDisplay.h"

#include <gtest/gtest.h>

namespace korvana
{
namespace
{

/** Stands for the stage behind the editor: a picture with something in every
    pixel, so that whatever is blended over it shows. (Drawn once: a gradient drawn
    again in part may come out a shade apart.) */
class Backdrop : public juce::Component
{
public:
    void paint(juce::Graphics& g) override
    {
        if (picture.getBounds() != getLocalBounds())
        {
            picture = juce::Image(juce::Image::RGB, getWidth(), getHeight(), false);
            juce::Graphics pg(picture);
            pg.setGradientFill(juce::ColourGradient(juce::Colour(0xff2050a0), 0.0f, 0.0f,
                                                    juce::Colour(0xffe09020), float(getWidth()),
                                                    float(getHeight()), false));
            pg.fillAll();
        }
        g.drawImageAt(picture, 0, 0);
    }

private:
    juce::Image picture;
};

/** The component drawn into an opaque picture of its size, only within the area
    (one or more rectangles, as the window repaints them). */
juce::Image draw(juce::Component& c, const juce::RectangleList<int>& area, juce::Image image = {})
{
    if (!image.isValid())
        image = juce::Image(juce::Image::RGB, c.getWidth(), c.getHeight(), true);
    juce::Graphics g(image);
    g.reduceClipRegion(area);
    c.paintEntireComponent(g, true);
    return image;
}

/** The largest difference of any colour channel between the pictures, in the area. */
int largestDifference(const juce::Image& a, const juce::Image& b,
                      const juce::RectangleList<int>& area)
{
    int largest = 0;
    for (const auto& r : area)
        for (int y = r.getY(); y < r.getBottom(); ++y)
            for (int x = r.getX(); x < r.getRight(); ++x)
            {
                const auto p = a.getPixelAt(x, y), q = b.getPixelAt(x, y);
                largest = juce::jmax(largest, std::abs(p.getRed() - q.getRed()),
                                     std::abs(p.getGreen() - q.getGreen()),
                                     std::abs(p.getBlue() - q.getBlue()));
            }
    return largest;
}

class HighlightPaintTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (!test::hasTestDisplay())
            GTEST_SKIP() << "needs an X display";
    }
};

TEST_F(HighlightPaintTest, ABarLooksAsJuceWouldDrawItAtEveryAlpha)
{
    for (const float alpha : {0.0f, 1.0f / 255.0f, 0.25f, 0.5f, 0.8f, 1.0f})
    {
        Backdrop plain, painted;
        juce::Label plainBar, paintedBar;
        for (auto* bar : {&plainBar, &paintedBar})
        {
            bar->setColour(juce::Label::backgroundColourId, juce::Colour(0x88ffffff));
            bar->setBounds(10, 5, 224, 22);
            bar->setAlpha(alpha);
        }
        paintedBar.setCachedComponentImage(new HighlightBarPainter(paintedBar));
        plain.addAndMakeVisible(plainBar);
        painted.addAndMakeVisible(paintedBar);
        for (auto* backdrop : {&plain, &painted})
            backdrop->setSize(250, 32);

        const auto area = plain.getLocalBounds();
        const auto expected = draw(plain, area), actual = draw(painted, area);
        // Blended once instead of twice: a shade apart at most, which nobody sees.
        EXPECT_LE(largestDifference(expected, actual, area), 2) << "alpha " << alpha;
        if (alpha == 0.0f)
        {
            plainBar.setVisible(false);
            EXPECT_EQ(largestDifference(draw(plain, area), actual, area), 0)
                << "an unlit bar draws nothing";
        }
    }
}

TEST_F(HighlightPaintTest, ALitBarShowsThePanelsFillBeneathItAtEveryAlpha)
{
    // The bar draws the panel's fill beneath it in the same blend while lit; the
    // picture must be what the fill and then the bar, blended one after the other,
    // would leave (not the fill twice, not none).
    Backdrop stage;
    GestureMappingComponent editor;
    stage.setSize(editor.getWidth(), editor.getHeight());
    const auto backdrop = draw(stage, stage.getLocalBounds());
    stage.addAndMakeVisible(editor);

    for (const GestureCode code : {0x1711, 0x352, 0x601})
    {
        auto& bar = **editor.getHighlights().getTarget(code).components.begin();
        // Inside the row label's left margin, where no text is drawn.
        const juce::Point<int> at(bar.getX() + 1, bar.getBounds().getCentreY());
        for (const float alpha : {0.0f, 0.2f, 0.5f, 0.75f, 1.0f})
        {
            bar.setAlpha(alpha);
            const auto whole = draw(stage, stage.getLocalBounds());

            juce::Image expected(juce::Image::RGB, 1, 1, false);
            {
                juce::Graphics g(expected);
                g.fillAll(backdrop.getPixelAt(at.x, at.y));
                g.fillAll(juce::Colour(0xb0000000));
                g.beginTransparencyLayer(alpha);
                g.fillAll(juce::Colour(0x88ffffff));
                g.endTransparencyLayer();
            }
            juce::Image found(juce::Image::RGB, 1, 1, false);
            found.setPixelAt(0, 0, whole.getPixelAt(at.x, at.y));
            EXPECT_LE(largestDifference(expected, found, {{0, 0, 1, 1}}), 2)
                << juce::String::toHexString(int(code)) << " at alpha " << alpha;
        }
    }
}

TEST_F(HighlightPaintTest, ALabelDrawnThroughItsTextsCoverageLooksAsJuceWouldDrawIt)
{
    struct Case
    {
        const char* what;
        float alpha;
        bool enabled;
        juce::uint32 textColour;
        juce::uint32 background;
    };
    const Case cases[] = {
        {"a row label", 1.0f, true, 0xffffffff, 0},
        {"half faded", 0.5f, true, 0xffffffff, 0},
        {"disabled", 1.0f, false, 0xffffffff, 0},
        {"translucent yellow text", 1.0f, true, 0x99ffee00, 0},
        {"with a background (drawn as JUCE does)", 1.0f, true, 0xffffffff, 0x80102030},
        {"faded out", 0.0f, true, 0xffffffff, 0},
    };
    for (const auto& c : cases)
    {
        Backdrop plain, painted;
        juce::Label plainLabel({}, "Swipe Right"), paintedLabel({}, "Swipe Right");
        for (auto* label : {&plainLabel, &paintedLabel})
        {
            label->setFont(juce::Font(15.0f));
            label->setColour(juce::Label::textColourId, juce::Colour(c.textColour));
            label->setColour(juce::Label::backgroundColourId, juce::Colour(c.background));
            label->setBounds(4, 3, 88, 24);
            label->setAlpha(c.alpha);
            label->setEnabled(c.enabled);
        }
        auto* painter = new LabelTextPainter(paintedLabel);
        paintedLabel.setCachedComponentImage(painter);
        plain.addAndMakeVisible(plainLabel);
        painted.addAndMakeVisible(paintedLabel);
        for (auto* backdrop : {&plain, &painted})
            backdrop->setSize(100, 30);

        const auto area = plain.getLocalBounds();
        // The text's coverage blended through a picture of it comes out a few shades
        // apart at the glyphs' smoothed edges, which nobody sees; stale text or a
        // wrong colour differ by far more.
        constexpr int near = 3;
        EXPECT_LE(largestDifference(draw(plain, area), draw(painted, area), area), near) << c.what;
        // Drawn again from what it keeps, and after the text changed.
        EXPECT_LE(largestDifference(draw(plain, area), draw(painted, area), area), near) << c.what;
        plainLabel.setText("Circle Left", juce::dontSendNotification);
        paintedLabel.setText("Circle Left", juce::dontSendNotification);
        EXPECT_LE(largestDifference(draw(plain, area), draw(painted, area), area), near)
            << c.what << ", new text";
        EXPECT_EQ(painter->hasCoverage(), c.background == 0 && c.alpha > 0.0f) << c.what;
    }
}

TEST_F(HighlightPaintTest, APanelOutlineNeverReachesItsInsideArea)
{
    for (const auto& text : {juce::String(), juce::String("Left hand")})
    {
        juce::GroupComponent group({}, text);
        PanelOutline outline;
        outline.setText(text);
        for (auto* c : std::initializer_list<juce::GroupComponent*>{&group, &outline})
        {
            c->setColour(juce::GroupComponent::outlineColourId, juce::Colour(0x66ffffff));
            c->setColour(juce::GroupComponent::textColourId, juce::Colours::white);
            c->setSize(628, 660);
        }

        juce::Image whole(juce::Image::ARGB, 628, 660, true);
        {
            juce::Graphics g(whole);
            group.paintEntireComponent(g, true);
        }
        const auto inside = outline.getInsideArea();
        ASSERT_FALSE(inside.isEmpty());
        int drawnOutside = 0, drawnInside = 0;
        for (int y = 0; y < whole.getHeight(); ++y)
            for (int x = 0; x < whole.getWidth(); ++x)
                if (whole.getPixelAt(x, y).getAlpha() != 0)
                    ++(inside.contains(x, y) ? drawnInside : drawnOutside);
        EXPECT_GT(drawnOutside, 1000) << "the outline was drawn";
        EXPECT_EQ(drawnInside, 0) << "text '" << text << "'";

        // Drawn in part: nothing inside, the outline where the area reaches it.
        const juce::Rectangle<int> corner(0, 0, 40, 40);
        juce::Image part(juce::Image::ARGB, 628, 660, true);
        {
            juce::Graphics g(part);
            g.reduceClipRegion(corner);
            outline.paintEntireComponent(g, true);
        }
        EXPECT_EQ(largestDifference(whole, part, corner), 0);
    }
}

TEST_F(HighlightPaintTest, TheEditorDrawnInPartsLooksAsTheEditorDrawnWhole)
{
    Backdrop stage;
    GestureMappingComponent editor;
    stage.setSize(editor.getWidth(), editor.getHeight());
    stage.addAndMakeVisible(editor);

    // Some rows half lit, one lit, the rest at rest.
    for (const GestureCode code : {0x311, 0x342, 0x1711, 0x30A02})
        (*editor.getHighlights().getTarget(code).components.begin())->setAlpha(0.5f);
    (*editor.getHighlights().getTarget(0x352).components.begin())->setAlpha(1.0f);

    const auto whole = draw(stage, stage.getLocalBounds());
    const auto barArea = [&](GestureCode code)
    {
        const auto* bar = *editor.getHighlights().getTarget(code).components.begin();
        return bar->getBounds();
    };
    const auto leftFill = GestureMappingLayout::panelFill(1).getSmallestIntegerContainer();
    const auto rightPanel = GestureMappingLayout::panelBounds(2);
    const auto both = [](juce::Rectangle<int> a, juce::Rectangle<int> b)
    {
        juce::RectangleList<int> list(a);
        list.addWithoutMerging(b);
        return list;
    };
    using Area = juce::Rectangle<int>;
    const juce::RectangleList<int> areas[] = {
        barArea(0x311),
        barArea(0x342),
        barArea(0x1711),
        barArea(0x352),
        barArea(0x30A02),                               // the last row, near the panel's bottom
        Area(leftFill.getX(), leftFill.getY(), 12, 12), // a rounded corner
        Area(leftFill.getRight() - 3, leftFill.getBottom() - 9, 5, 5), // another one
        Area(leftFill.getX() + 6, leftFill.getY(), 40, 4),             // along the top edge
        Area(rightPanel.getX() - 4, rightPanel.getY() + 100, 20, 30),  // across the outline
        Area(rightPanel.getX() + 2, rightPanel.getY() + 2, 30, 30),    // the outline's corner
        Area(rightPanel.getX() + 200, rightPanel.getY(), 40, 14),      // the outline's top
        Area(600, 300, 80, 40),                                        // between the panels
        // Bars fading in both panels at once: one area of two rectangles, whose
        // bounds reach across both panels' edges and corners.
        both(barArea(0x311), barArea(0x342)),
        both(barArea(0x1711), barArea(0x30A02)),
    };
    for (const auto& area : areas)
    {
        juce::Image part(juce::Image::RGB, stage.getWidth(), stage.getHeight(), true);
        part = draw(stage, area, part);
        // JUCE fills a path a shade apart in the last column of a clipped area, with
        // or without the short cuts; a short cut in the wrong place (a rectangle
        // over a rounded corner, an outline left out) differs by far more.
        EXPECT_LE(largestDifference(whole, part, area), 1) << area.getBounds().toString();
    }
}

} // namespace
} // namespace korvana
