// What the main window says about the tracking service, for each way frames can fail
// to come and for each service and gesture source while they flow.

#include "app/TrackingStatusText.h"
#include "editors/KorvanaLookAndFeel.h"

#include <gtest/gtest.h>

namespace korvana
{

// Runs each case through TrackingStatusText::describe and checks the problem flag, the banner
// phrase, the exact source line, and, for problems, the details text.
TEST(TrackingStatusText, NamesTheCauseAUserCanActOnAndWhoseGesturesAreUsed)
{
    using State = Leap::LiveStatus::State;
    using Leap::GestureOrigin;
    using Leap::ServiceDialect;
    // One expected outcome. banner is only a phrase the banner must contain, while source must
    // match the whole source line.
    struct Case
    {
        State state;
        ServiceDialect dialect;
        GestureOrigin origin;
        bool problem;
        const char* banner; // a phrase of it
        const char* source;
    } cases[] = {
        {State::connecting, ServiceDialect::unknown, GestureOrigin::unknown, false, "", ""},
        {State::noService, ServiceDialect::unknown, GestureOrigin::unknown, true,
         "'Allow Web Apps'", ""},
        {State::refused, ServiceDialect::unknown, GestureOrigin::unknown, true, "refused", ""},
        {State::closedAtOnce, ServiceDialect::bridge, GestureOrigin::unknown, true, "/v6.json", ""},
        {State::noDevice, ServiceDialect::classic, GestureOrigin::unknown, true,
         "connect your Leap Motion Controller", ""},
        {State::noFrames, ServiceDialect::classic, GestureOrigin::unknown, true,
         "'Allow Background Apps'", ""},
        {State::noFrames, ServiceDialect::bridge, GestureOrigin::unknown, true,
         "WebSocket bridge sends no frames", ""},
        {State::streaming, ServiceDialect::classic, GestureOrigin::service, false, "",
         "Classic tracking service 2.3.1: the service's gestures"},
        {State::streaming, ServiceDialect::classic, GestureOrigin::builtIn, false, "",
         "Classic tracking service 2.3.1: built-in gesture recognition"},
        {State::streaming, ServiceDialect::bridge, GestureOrigin::builtIn, false, "",
         "WebSocket bridge: built-in gesture recognition"},
        {State::streaming, ServiceDialect::bridge, GestureOrigin::none, false, "",
         "WebSocket bridge: no gestures (the service sends none)"},
    };
    for (const auto& c : cases)
    {
        // The numeric state and dialect identify the case, since one state can appear with several
        // dialects.
        SCOPED_TRACE(std::to_string(int(c.state)) + " " + std::to_string(int(c.dialect)));
        Leap::LiveStatus status;
        status.state = c.state;
        status.dialect = c.dialect;
        // Only classic cases get a version. The expected lines read "2.3.1" from "2.3.1+33747", so
        // the text drops the part from '+' on.
        status.serviceVersion = c.dialect == ServiceDialect::classic ? "2.3.1+33747" : "";
        // The address and skipped count are the same for every case, so the details can be checked
        // for them below.
        status.address = "ws://127.0.0.1:6437/v6.json";
        status.attempts = 3;
        status.skipped = 2;
        const auto text = TrackingStatusText::describe(status, c.origin);
        EXPECT_EQ(text.problem, c.problem);
        EXPECT_TRUE(text.banner.contains(c.banner)) << text.banner;
        // The banner must be non-empty exactly when the status is a problem.
        EXPECT_EQ(text.banner.isEmpty(), !c.problem);
        EXPECT_EQ(text.source, juce::String(c.source));
        // Problem details must name the address tried and report the skipped count as "skipped:
        // 2".
        if (c.problem)
        {
            EXPECT_TRUE(text.details.contains(status.address)) << text.details;
            EXPECT_TRUE(text.details.contains("skipped: 2")) << text.details;
        }
    }
}

} // namespace korvana

namespace korvana
{

// For each language, every combination of state, dialect and gesture origin is measured in the
// fonts the window uses.
TEST(TrackingStatusText, EveryLineFitsWhereTheWindowShowsItInEnglishAndKorean)
{
    using State = Leap::LiveStatus::State;
    using Leap::GestureOrigin;
    using Leap::ServiceDialect;
    for (const bool korean : {false, true})
    {
        SCOPED_TRACE(korean ? "Korean" : "English");
        // The Korean mappings are global, so they stay in force until the reset at the end of this
        // iteration.
        if (korean)
            juce::LocalisedStrings::setCurrentMappings(new juce::LocalisedStrings(
                juce::File(KORVANA_TRANSLATIONS_DIR "/korvana_trans_ko.txt"), false));
        // The flag picks the interface font for the language, so glyphs are measured in the font
        // the window would use.
        const KorvanaLookAndFeel lookAndFeel(korean);
        // The banner: 20 pixels high text; the corner line: 14 pixels in 420.
        const auto banner = lookAndFeel.getInterfaceFont(20.0f);
        // The same face at 14 pixels, for the source line in the corner.
        const auto corner = banner.withHeight(14.0f);
        for (const auto state : {State::noService, State::refused, State::closedAtOnce,
                                 State::noDevice, State::noFrames, State::streaming})
            for (const auto dialect : {ServiceDialect::classic, ServiceDialect::bridge})
                for (const auto origin :
                     {GestureOrigin::service, GestureOrigin::builtIn, GestureOrigin::none})
                {
                    Leap::LiveStatus status;
                    status.state = state;
                    status.dialect = dialect;
                    status.serviceVersion = "2.3.1+33747";
                    // The line checked is the one shown in place: the banner for problems,
                    // otherwise the source.
                    const auto text = TrackingStatusText::describe(status, origin);
                    // Drawn at all (a font without the glyphs would measure nothing).
                    const auto line = text.problem ? text.banner : text.source;
                    // At 20 pixels, each character must measure more than 4 pixels wide. Below,
                    // the banner must fit 1280 - 300 - 12 - 10 = 958 pixels at four fifths width,
                    // so its full width can reach 1197.5.
                    EXPECT_GT(banner.getStringWidthFloat(line), 4.0f * float(line.length()))
                        << line;
                    // The banner fills the menu bar right of the menus (at most 300
                    // pixels of them, either language) and may narrow its text, but
                    // not below four fifths, where it still reads well.
                    EXPECT_LE(0.8f * banner.getStringWidthFloat(text.banner),
                              1280.0f - 300.0f - 12.0f - 10.0f)
                        << text.banner;
                    // The corner leaves 410 of its 420 pixels for the source line at 14 pixels.
                    EXPECT_LE(corner.getStringWidthFloat(text.source), 420.0f - 10.0f)
                        << text.source;
                }
        // Clears the Korean mappings so that later tests run untranslated.
        juce::LocalisedStrings::setCurrentMappings(nullptr);
    }
}

} // namespace korvana
