#include "app/DesktopScale.h"

#include <gtest/gtest.h>

namespace korvana
{

TEST(DesktopScaleTest, FollowsGdkScaleOrXftDpiWhereTheToolkitFoundNoScale)
{
    const juce::String twoX = "Xft.antialias:\t1\nXft.dpi:\t192\nXft.hinting:\t1\n";
    struct Case
    {
        const char* gdkScale;
        juce::String resources;
        double toolkitScale;
        double expected;
    };
    const Case cases[] = {
        {"", "", 1.0, 1.0},               // nothing asks for more
        {"2", "", 1.0, 2.0},              // GDK_SCALE
        {"", twoX, 1.0, 2.0},             // Xft.dpi 192
        {"", "Xft.dpi: 144\n", 1.0, 1.5}, // in quarter steps
        {"", "Xft.dpi: 120\n", 1.0, 1.25},
        {"", "Xft.dpi: 96\n", 1.0, 1.0},
        {"1", twoX, 1.0, 1.0},               // GDK_SCALE wins over the resources
        {"2", twoX, 2.0, 1.0},               // XSettings already followed: not twice
        {"abc", "Xft.dpi: 192\n", 1.0, 2.0}, // a GDK_SCALE GTK would not read
        {"9", "", 1.0, 4.0},                 // at most 4
        {"", "Xft.dpi: junk\n", 1.0, 1.0},
        {"", "Xft.dpiX: 192\n", 1.0, 1.0}, // another resource
        {"", "Xft.dpi: 48\n", 1.0, 1.0},   // never below 1
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(DesktopScale::choose(c.gdkScale, c.resources, c.toolkitScale), c.expected)
            << "GDK_SCALE=" << c.gdkScale << " resources=" << c.resources;
}

} // namespace korvana
