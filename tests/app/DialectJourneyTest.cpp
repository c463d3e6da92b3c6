// The real program on both dialects of the tracking service, each served by
// korvana-replay --serve --dialect as a separate process: the same recording gives the
// same keys (seen by another X client) from the classic service and from the WebSocket
// bridge, as far as the built-in recognition finds what the classic service found; the
// window names the service and whose gestures are in use, and says in its banner what
// keeps frames away: a wrong path, a service that went away without a word, and one
// that comes back.

#include "BridgeFrameWriter.h"
#include "DialectScore.h"
#include "ProgramJourneyTest.h"
#include "ScreenCapture.h"
#include "TestScreenshots.h"

#include "app/TrackingStatusText.h"
#include "document/DocumentConfig.h"
#include "document/DocumentWriter.h"
#include "document/GestureConfig.h"
#include "editors/KorvanaLookAndFeel.h"
#include "tracking/LeapHandler.h"

#include <gtest/gtest.h>

#include "X11TestClient.h"

#include <map>

namespace korvana
{
namespace
{
using test::KorvanaProcess;

const std::string recordingsDir = KORVANA_RECORDINGS_DIR;

/** korvana-replay serving a recording, as a process of its own. */
class ServedRecording
{
public:
    ServedRecording(const std::string& recording, int port, const char* dialect, bool loop = false)
    {
        juce::StringArray args{KORVANA_REPLAY_PATH, juce::String(recording),
                               "--serve",           juce::String(port),
                               "--dialect",         dialect};
        if (loop)
            args.add("--loop");
        started = process.start(args, 0);
    }
    ~ServedRecording() { end(); }

    /** Ends the service at once, as a crash would: its connections drop without a
        close frame. */
    void end()
    {
        if (!started)
            return;
        process.kill();
        process.waitForProcessToFinish(5000);
        started = false;
    }

    bool started = false;

private:
    juce::ChildProcess process;
};

int freePort()
{
    LoopbackTrackingServer probe; // a port that was free a moment ago
    return probe.getPort();
}

std::vector<std::string> messages(const std::string& recording, bool bridge)
{
    std::vector<std::string> list{bridge ? BridgeFrameWriter::versionMessage()
                                         : LoopbackTrackingServer::versionMessage()};
    if (!bridge)
        list.push_back(LoopbackTrackingServer::deviceEvent(true, true));
    for (const auto& frame : LoopbackTrackingServer::loadRecording(recording))
        list.push_back(bridge ? BridgeFrameWriter::write(frame.json) : frame.json);
    return list;
}

/** The finger gesture codes the program should deliver from the recording in a
    dialect, worked out by the same pipeline in this process. */
std::vector<GestureCode> expectedCodes(const std::string& recording, bool bridge)
{
    std::vector<GestureCode> codes;
    const auto asAProfileSetsThem = [](LeapHandler& leap)
    { leap.applyDocumentConfig(DocumentConfig()); };
    for (const auto& event : DialectScore::run(messages(recording, bridge), asAProfileSetsThem))
        if (DialectScore::kindOf(event.code) >= 0)
            codes.push_back(event.code);
    return codes;
}

/** A label drawn as the main window draws its banner or its corner line, for
    comparing with what the screen shows. */
juce::Image drawnLabel(const juce::String& text, int width, int height, float fontHeight,
                       juce::Colour background, juce::Colour ink, juce::Justification where)
{
    KorvanaLookAndFeel lookAndFeel(false);
    juce::Label label;
    label.setLookAndFeel(&lookAndFeel);
    label.setFont(lookAndFeel.getInterfaceFont(20.0f).withHeight(fontHeight));
    label.setColour(juce::Label::backgroundColourId, background);
    label.setColour(juce::Label::textColourId, ink);
    label.setJustificationType(where);
    label.setMinimumHorizontalScale(0.6f);
    label.setText(text, juce::dontSendNotification);
    label.setSize(width, height);
    juce::Image image(juce::Image::RGB, width, height, true);
    {
        juce::Graphics g(image);
        label.paintEntireComponent(g, false);
    }
    label.setLookAndFeel(nullptr);
    return image;
}

/** Whether two pictures agree pixel for pixel, give or take a shade. */
bool alike(const juce::Image& a, const juce::Image& b)
{
    if (!a.isValid() || !b.isValid() || a.getBounds() != b.getBounds())
        return false;
    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
        {
            const auto p = a.getPixelAt(x, y), q = b.getPixelAt(x, y);
            if (std::abs(int(p.getRed()) - int(q.getRed())) > 8 ||
                std::abs(int(p.getGreen()) - int(q.getGreen())) > 8 ||
                std::abs(int(p.getBlue()) - int(q.getBlue())) > 8)
                return false;
        }
    return true;
}

class DialectJourneyTest : public test::ProgramJourneyTest
{
protected:
    /** Where the main component's top left corner is: under the menu bar. */
    static juce::Point<int> contentOrigin(unsigned long window)
    {
        return test::windowBounds(window).getPosition() + juce::Point<int>(0, 24);
    }

    /** Whether the banner shows this text: it fills the menu bar's free part, right
        of the menus, one pixel inside the bar's top and bottom. */
    static bool bannerSays(unsigned long window, const juce::String& text)
    {
        const auto frame = test::windowBounds(window);
        const auto bar = test::captureScreen({frame.getX(), frame.getY(), frame.getWidth(), 24});
        if (!bar.isValid())
            return false;
        int left = 0;
        while (left < bar.getWidth() && bar.getPixelAt(left, 12) != juce::Colour(152, 20, 20))
            ++left;
        if (left >= bar.getWidth() - 1)
            return false;
        const int width = bar.getWidth() - left;
        return alike(bar.getClippedImage({left, 1, width, 22}),
                     drawnLabel(text, width, 22, 20.0f, juce::Colour(152, 20, 20),
                                juce::Colour(237, 237, 237), juce::Justification::centred));
    }

    /** Whether the top right corner names this service and gesture source. */
    static bool cornerSays(unsigned long window, const juce::String& text)
    {
        const auto origin = contentOrigin(window);
        return alike(test::captureScreen({origin.x + 1280 - 430, origin.y + 2, 420, 18}),
                     drawnLabel(text, 420, 18, 14.0f, juce::Colours::black,
                                juce::Colour(160, 160, 160), juce::Justification::centredRight));
    }

    static juce::String describe(Leap::LiveStatus::State state, Leap::ServiceDialect dialect,
                                 Leap::GestureOrigin origin = Leap::GestureOrigin::unknown)
    {
        Leap::LiveStatus status;
        status.state = state;
        status.dialect = dialect;
        status.serviceVersion = dialect == Leap::ServiceDialect::classic
                                    ? LoopbackTrackingServer::serviceVersion()
                                    : "";
        const auto text = TrackingStatusText::describe(status, origin);
        return text.problem ? text.banner : text.source;
    }

    juce::StringPairArray settingsFor(int port, const juce::String& path = "/v6.json")
    {
        auto settings = notFirstLaunch();
        settings.set("trackingServiceAddress", "ws://127.0.0.1:" + juce::String(port) + path);
        return settings;
    }
};
} // namespace

TEST_F(DialectJourneyTest, TheSameRecordingGivesTheSameKeysFromEitherService)
{
    // Circles with one and two fingers, and a swipe.
    const std::string recording = recordingsDir + "/hello-circles.json";
    const auto classicCodes = expectedCodes(recording, false);
    const auto bridgeCodes = expectedCodes(recording, true);
    ASSERT_GE(classicCodes.size(), 3u);

    // Every finger gesture either service gives gets a key of its own.
    test::X11TestClient keys;
    ASSERT_TRUE(keys.isOpen());
    std::map<GestureCode, int> keyOf;
    std::map<int, GestureCode> codeOf;
    std::map<GestureCode, GestureConfig> bindings;
    const KeySym letters[] = {XK_a, XK_b, XK_c, XK_d, XK_e, XK_f, XK_g, XK_h, XK_i,
                              XK_j, XK_k, XK_l, XK_m, XK_n, XK_o, XK_p, XK_r, XK_s,
                              XK_t, XK_u, XK_v, XK_w, XK_x, XK_y, XK_z};
    for (const auto* codes : {&classicCodes, &bridgeCodes})
        for (const auto code : *codes)
            if (keyOf.count(code) == 0)
            {
                ASSERT_LT(keyOf.size(), std::size(letters));
                const int keycode = keys.keycode(letters[keyOf.size()]);
                keyOf[code] = keycode;
                codeOf[keycode] = code;
                bindings[code] =
                    GestureConfig(code, ActionKind::keyPress, juce::ModifierKeys(),
                                  int('a' + keyOf.size() - 1), juce::uint32(keycode), {}, {});
            }
    const auto profile = home.root.getChildFile("dialects.kvn");
    ASSERT_TRUE(DocumentWriter::write(DocumentConfig(), bindings, profile).wasOk());

    std::map<bool, std::vector<GestureCode>> delivered;
    for (const bool bridge : {false, true})
    {
        SCOPED_TRACE(bridge ? "WebSocket bridge" : "classic service");
        const int port = freePort();
        home.writeSettings(settingsFor(port));
        KorvanaProcess app(home, {profile.getFullPathName()});
        const auto window = app.waitForWindow("^Korvana - dialects$", 15000);
        ASSERT_NE(window, 0u) << app.getErrorOutput();

        // The keys go to the other client, which lies below the program's window.
        XAutoRepeatOff(keys.display);
        XSetInputFocus(keys.display, keys.window, RevertToPointerRoot, CurrentTime);
        XLowerWindow(keys.display, keys.window);
        XSync(keys.display, False);
        keys.takeEvents();

        ServedRecording service(recording, port, bridge ? "bridge" : "classic");
        ASSERT_TRUE(service.started);
        const auto dialect = bridge ? Leap::ServiceDialect::bridge : Leap::ServiceDialect::classic;
        const auto source =
            describe(Leap::LiveStatus::State::streaming, dialect,
                     bridge ? Leap::GestureOrigin::builtIn : Leap::GestureOrigin::service);
        EXPECT_TRUE(test::waitUntil([&] { return cornerSays(window, source); }, 20000)) << source;
        test::saveScreenshot(bridge ? "dialect-bridge-streaming" : "dialect-classic-streaming",
                             test::windowBounds(window));

        // All frames are in once the banner says none come any more.
        const auto silence = describe(Leap::LiveStatus::State::noFrames, dialect);
        auto& seen = delivered[bridge];
        EXPECT_TRUE(test::waitUntil(
            [&]
            {
                for (const auto& event : keys.takeEvents())
                    if (event.type == KeyPress)
                        seen.push_back(codeOf.count(int(event.xkey.keycode)) != 0
                                           ? codeOf[int(event.xkey.keycode)]
                                           : -int(event.xkey.keycode));
                return bannerSays(window, silence);
            },
            60000))
            << silence;
        test::saveScreenshot(bridge ? "dialect-bridge-ended" : "dialect-classic-ended",
                             test::windowBounds(window));
        for (const auto& event : keys.takeEvents())
            if (event.type == KeyPress)
                seen.push_back(codeOf.count(int(event.xkey.keycode)) != 0
                                   ? codeOf[int(event.xkey.keycode)]
                                   : -int(event.xkey.keycode));
        XAutoRepeatOn(keys.display);

        // Exactly what the same pipeline gives in this process.
        EXPECT_EQ(seen, bridge ? bridgeCodes : classicCodes);

        // The service goes: every key the last gesture pressed is let go.
        service.end();
        EXPECT_TRUE(test::waitUntil(
            [&]
            {
                for (const auto& entry : keyOf)
                    if (keys.isKeyDown(entry.second))
                        return false;
                return true;
            },
            10000));
        EXPECT_EQ(app.quitWithKeys(window), 0) << app.getErrorOutput();
    }

    // Both services brought keys, some of them the same; what differs is what the
    // built-in recognition finds differently from the classic service (its quality
    // is scored against the service's own gestures by the gesture check, not here).
    std::vector<DialectScore::Event> classic, bridge;
    for (const auto code : delivered[false])
        classic.push_back({code, 0});
    for (const auto code : delivered[true])
        bridge.push_back({code, 0});
    int matched = 0;
    for (const auto& row : DialectScore::compare(classic, bridge))
        matched += row.matched;
    EXPECT_FALSE(bridge.empty());
    EXPECT_GT(matched, 0);
}

TEST_F(DialectJourneyTest, AWrongPathADroppedConnectionAndAServiceThatComesBackAreToldAndHandled)
{
    const std::string recording = recordingsDir + "/wave.json";
    const int port = freePort();
    using State = Leap::LiveStatus::State;
    using Leap::ServiceDialect;

    {
        // An address whose path the bridge does not serve: upgraded, then dropped.
        home.writeSettings(settingsFor(port, "/v5.json"));
        ServedRecording bridge(recording, port, "bridge", true);
        ASSERT_TRUE(bridge.started);
        KorvanaProcess app(home, {});
        const auto window = app.waitForWindow("^Korvana - ", 15000);
        ASSERT_NE(window, 0u) << app.getErrorOutput();
        const auto wrongPath = describe(State::closedAtOnce, ServiceDialect::unknown);
        EXPECT_TRUE(test::waitUntil([&] { return bannerSays(window, wrongPath); }, 20000))
            << wrongPath;
        test::saveScreenshot("dialect-wrong-path", test::windowBounds(window));
        EXPECT_EQ(app.quitWithKeys(window), 0) << app.getErrorOutput();
    }

    home.writeSettings(settingsFor(port));
    KorvanaProcess app(home, {});
    const auto window = app.waitForWindow("^Korvana - ", 15000);
    ASSERT_NE(window, 0u) << app.getErrorOutput();

    // Nothing listens yet.
    const auto noService = describe(State::noService, ServiceDialect::unknown);
    EXPECT_TRUE(test::waitUntil([&] { return bannerSays(window, noService); }, 20000)) << noService;
    test::saveScreenshot("dialect-no-service", test::windowBounds(window));

    // The bridge comes: found within a few seconds, frames flow.
    auto bridge = std::make_unique<ServedRecording>(recording, port, "bridge", true);
    const auto viaBridge =
        describe(State::streaming, ServiceDialect::bridge, Leap::GestureOrigin::builtIn);
    EXPECT_TRUE(test::waitUntil([&] { return cornerSays(window, viaBridge); }, 20000));
    EXPECT_FALSE(bannerShows(window));

    // It goes away without a close frame: no service again.
    bridge->end();
    EXPECT_TRUE(test::waitUntil([&] { return bannerSays(window, noService); }, 20000));

    // The classic service comes back in its place: its own gestures are used.
    ServedRecording classic(recording, port, "classic", true);
    const auto viaClassic =
        describe(State::streaming, ServiceDialect::classic, Leap::GestureOrigin::service);
    EXPECT_TRUE(test::waitUntil([&] { return cornerSays(window, viaClassic); }, 20000))
        << viaClassic;
    EXPECT_FALSE(bannerShows(window));
    test::saveScreenshot("dialect-classic-back", test::windowBounds(window));
    EXPECT_EQ(app.quitWithKeys(window), 0) << app.getErrorOutput();
}

} // namespace korvana
