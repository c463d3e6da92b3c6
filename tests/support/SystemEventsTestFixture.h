#pragma once

#include "SystemEventsTestDoubles.h"

#include "actions/SystemEvents.h"
#include "document/KorvanaDocument.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>

namespace korvana::test
{

/** An executor over a recording platform, with a document, a settable clock and
    recording doubles for the application, the hand trackers, the notification
    windows and the pictures. The test thread plays both the gesture thread and
    the message thread. */
class SystemEventsTestBase : public ::testing::Test
{
protected:
    static constexpr int superKey = RecordingInputPlatform::superKeyCode;
    static constexpr int controlKey = RecordingInputPlatform::controlKeyCode;
    static constexpr int shiftKey = RecordingInputPlatform::shiftKeyCode;
    static constexpr int altKey = RecordingInputPlatform::altKeyCode;
    static constexpr int capsKey = RecordingInputPlatform::capsLockKeyCode;

    // Codes of the left hand (the right hand's are one higher).
    static constexpr GestureCode swipeUp = 0x1711;
    static constexpr GestureCode swipeDown = 0x1721;
    static constexpr GestureCode triggerClosed = 0x10421;
    static constexpr GestureCode triggerOpen = 0x10411;
    static constexpr GestureCode moveUp = 0x311;
    static constexpr GestureCode fingerTap = 0x901;
    static constexpr GestureCode thumbLift = 0xB01;

    void SetUp() override { createExecutor(); }

    void TearDown() override { executor.reset(); }

    void createExecutor(const juce::PropertySet* preferences = nullptr,
                        SystemEventsHost* otherHost = nullptr)
    {
        executor.reset();
        SystemEvents::Services services;
        services.input = std::make_unique<NativeInput>(
            std::make_unique<SystemEventsForwardingPlatform>(platform));
        input = services.input.get();
        services.host = otherHost != nullptr ? otherHost : &host;
        services.hands = &hands;
        auto notificationDouble = std::make_unique<SystemEventsTestNotifications>(notificationLog);
        notifications = notificationDouble.get();
        services.notifications = std::move(notificationDouble);
        auto pictureDouble = std::make_unique<SystemEventsTestPictures>(livePictures);
        pictures = pictureDouble.get();
        services.pictures = std::move(pictureDouble);
        services.preferences = preferences;
        services.clock = [this] { return now; };
        executor = std::make_unique<SystemEvents>(document, std::move(services));
    }

    void bind(GestureCode code, ActionKind action, int modifiers = 0, int keyCode = -1,
              std::uint32_t nativeCode = 0, const juce::String& path = {})
    {
        document.setGestureConfig(GestureConfig(code, action, juce::ModifierKeys(modifiers),
                                                keyCode, nativeCode, path, {}),
                                  false);
    }

    /** One gesture event with one code/value pair. */
    void event(GestureCode code, float value)
    {
        executor->beginGesture();
        executor->processGesture(code, value);
        executor->endGesture();
    }

    juce::StringArray takeEvents()
    {
        const auto events = platform.describe();
        platform.clear();
        return events;
    }

    /** Delivers the messages the executor posted to itself. */
    /** Handles every message posted so far: a marker posted now is handled after
        them (the queue is first in, first out), however busy the machine. */
    static void deliverMessages()
    {
        auto reached = std::make_shared<std::atomic<bool>>(false);
        juce::MessageManager::callAsync([reached] { *reached = true; });
        for (int i = 0; i < 2000 && !*reached; ++i)
            juce::MessageManager::getInstance()->runDispatchLoopUntil(5);
    }

    RecordingInputPlatform platform;
    KorvanaDocument document{"untitled"};
    SystemEventsTestHost host;
    SystemEventsTestHands hands;
    juce::int64 now = 1000000;
    SystemEventsCallLog notificationLog;
    std::atomic<int> livePictures{0};

    NativeInput* input = nullptr;
    SystemEventsTestNotifications* notifications = nullptr;
    SystemEventsTestPictures* pictures = nullptr;
    std::unique_ptr<SystemEvents> executor;
};

} // namespace korvana::test
