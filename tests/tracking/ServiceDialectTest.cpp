// What the live source decides from the tracking service's messages and sends to it:
// the dialect of a connection, the requests it may send, and the waits between tries.

#include "tracking/leap/ServiceDialect.h"
#include "tracking/leap/RetryBackoff.h"
#include "tracking/leap/ServiceRequests.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
using Leap::ServiceDialect;

TEST(ServiceDialect, IsToldFromWhatOnlyOneOfTheServicesSends)
{
    // v: version with a service version, b: version without, d: device event,
    // g: frame holding a gesture, f: frame without.
    struct Case
    {
        const char* messages;
        ServiceDialect expected;
    } cases[] = {
        {"", ServiceDialect::unknown},
        {"vdffg", ServiceDialect::classic}, // the classic service's opening
        {"bfff", ServiceDialect::bridge},   // the bridge's
        {"fff", ServiceDialect::bridge},    // frames without any opening: recognise
        {"fffg", ServiceDialect::classic},  // ... until a gesture shows the service has them
        {"bfg", ServiceDialect::classic},   // a bridge that one day sends gestures
        {"bd", ServiceDialect::classic},    // or devices
        {"gfb", ServiceDialect::classic},   // a late opening does not undo what was seen
        {"vb", ServiceDialect::classic},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.messages);
        Leap::DialectDetector detector;
        for (const char* m = c.messages; *m != '\0'; ++m)
        {
            if (*m == 'v' || *m == 'b')
                detector.versionMessage(*m == 'v');
            else if (*m == 'd')
                detector.deviceEvent();
            else
                detector.frame(*m == 'g');
        }
        EXPECT_EQ(detector.dialect(), c.expected);
        EXPECT_EQ(detector.providesGestures(), c.expected == ServiceDialect::classic);
        detector.reset();
        EXPECT_EQ(detector.dialect(), ServiceDialect::unknown);
    }
}

TEST(ServiceRequests, OnlyShortCompactSingleRequestsPass)
{
    for (const auto request : Leap::ServiceRequests::opening)
    {
        SCOPED_TRACE(std::string(request));
        EXPECT_TRUE(Leap::ServiceRequests::isSafe(request));
        EXPECT_LT(request.size(), 32u);
    }
    const std::vector<std::string> refused{
        "",
        R"({"background": true})",                    // not compact
        R"({"background":true,"focused":true})",      // two at once
        R"({"enableGestures":true}{"focused":true})", // two at once
        R"({"optimizeHMD":true})",                    // changes the service for everyone
        R"({"optimizeScreentop":true})",
        R"({"x":"100%"})",                            // a format directive
        R"({"focused":true})" + std::string(20, ' '), // padded
        R"({"aVeryLongRequestName":"andValue"})",     // 32 bytes or more
        "focused",
        R"(["focused",true])",
        "{\"focused\":\"\xc3\xa9\"}",
    };
    for (const auto& request : refused)
    {
        SCOPED_TRACE(request);
        EXPECT_FALSE(Leap::ServiceRequests::isSafe(request));
    }
}

TEST(RetryBackoff, GrowsToItsCeilingAndStartsOverAfterAWorkingConnection)
{
    Leap::RetryBackoff backoff(250, 3000);
    std::vector<int> waits;
    for (int i = 0; i < 7; ++i)
        waits.push_back(backoff.next());
    EXPECT_EQ(waits, (std::vector<int>{250, 500, 1000, 2000, 3000, 3000, 3000}));
    backoff.reset();
    EXPECT_EQ(backoff.next(), 250);

    // Odd limits: never a wait of zero, never beyond the ceiling.
    Leap::RetryBackoff odd(0, -5);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(odd.next(), 1);
    Leap::RetryBackoff uneven(300, 1000);
    EXPECT_EQ(uneven.next(), 300);
    EXPECT_EQ(uneven.next(), 600);
    EXPECT_EQ(uneven.next(), 1000);
}

} // namespace
