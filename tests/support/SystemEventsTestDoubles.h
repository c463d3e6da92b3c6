/*
 * Doubles for the system event executor's services. The forwarding platform passes each
 * InputPlatform call unchanged to a RecordingInputPlatform owned by the test, so the executor may
 * own and destroy the forwarder while the recording survives. The host, hand and notification
 * doubles record the calls made of them behind mutexes. The notification double writes into a
 * SystemEventsCallLog owned by the test, and the picture factory counts live pictures in an atomic
 * owned by the test, both for the same survival reason. Getters return copies taken under the
 * lock.
 */
#pragma once

#include "actions/HandModeControl.h"
#include "actions/NotificationDisplay.h"
#include "actions/PictureFactory.h"
#include "actions/SystemEventsHost.h"
#include "actions/platform/RecordingInputPlatform.h"

#include <atomic>
#include <mutex>
#include <string>
#include <vector>

namespace korvana::test
{

/** Hands every call on to a RecordingInputPlatform that the test owns, so that the
    events posted while the executor is destroyed can still be read afterwards. */
class SystemEventsForwardingPlatform : public InputPlatform
{
public:
    // Keeps only a reference, so target must outlive this forwarder.
    explicit SystemEventsForwardingPlatform(RecordingInputPlatform& target)
        : recorder(target)
    {
    }

    juce::Point<double> getPointerPosition() override { return recorder.getPointerPosition(); }
    juce::Array<juce::Rectangle<int>> getDisplayAreas() override
    {
        return recorder.getDisplayAreas();
    }
    int getPhysicalModifiers() override { return recorder.getPhysicalModifiers(); }
    int getModifierKeyCode(int bit) override { return recorder.getModifierKeyCode(bit); }
    int getCapsLockKeyCode() override { return recorder.getCapsLockKeyCode(); }
    // Adds no lock or state of its own; ordering and thread handling come from the recorder.
    void postKey(int code, bool down) override { recorder.postKey(code, down); }
    void postButton(int button, bool down, juce::Point<int> position) override
    {
        recorder.postButton(button, down, position);
    }
    void postMotion(juce::Point<int> position, juce::Point<int> delta, int dragButton) override
    {
        recorder.postMotion(position, delta, dragButton);
    }
    void postScroll(int vertical, int horizontal) override
    {
        recorder.postScroll(vertical, horizontal);
    }
    void postSystemDefinedKey(int keyType, bool down) override
    {
        recorder.postSystemDefinedKey(keyType, down);
    }
    void toggleShowDesktop() override { recorder.toggleShowDesktop(); }
    int runCommand(const juce::StringArray& arguments) override
    {
        return recorder.runCommand(arguments);
    }
    void makeWindowTopmost(void* handle) override { recorder.makeWindowTopmost(handle); }

private:
    RecordingInputPlatform& recorder;
};

/** Records what the executor asks of the application. */
class SystemEventsTestHost : public SystemEventsHost
{
public:
    void applicationCommandListChanged() override { ++commandListChanges; }
    void showClickForOptionsOnce() override { ++clickHints; }
    void openOrLaunchFile(const juce::String& path) override
    {
        // Every access to opened holds mutex; getOpened returns a copy, so the caller holds no
        // lock afterwards.
        const std::lock_guard<std::mutex> guard(mutex);
        opened.add(path);
    }

    juce::StringArray getOpened() const
    {
        const std::lock_guard<std::mutex> guard(mutex);
        return opened;
    }

    // Atomic, so increments from any thread are counted without taking mutex.
    std::atomic<int> commandListChanges{0};
    std::atomic<int> clickHints{0};

private:
    mutable std::mutex mutex;
    juce::StringArray opened;
};

/** Records the per-hand calls as "toggle 1", "reposition 2 on", ... */
class SystemEventsTestHands : public HandModeControl
{
public:
    void toggleMode(int hand) override { record("toggle " + juce::String(hand)); }
    void setRepositioning(int hand, bool on) override
    {
        // For example, hand 2 with on true records "reposition 2 on".
        record("reposition " + juce::String(hand) + (on ? " on" : " off"));
    }

    juce::StringArray getCalls() const
    {
        const std::lock_guard<std::mutex> guard(mutex);
        return calls;
    }

private:
    void record(const juce::String& call)
    {
        const std::lock_guard<std::mutex> guard(mutex);
        calls.add(call);
    }

    mutable std::mutex mutex;
    juce::StringArray calls;
};

/** A thread-safe list of calls that outlives the double recording into it. */
class SystemEventsCallLog
{
public:
    void add(const juce::String& call)
    {
        const std::lock_guard<std::mutex> guard(mutex);
        calls.add(call);
    }

    // Returns a copy, so a test can keep it while further calls are added.
    juce::StringArray get() const
    {
        const std::lock_guard<std::mutex> guard(mutex);
        return calls;
    }

private:
    mutable std::mutex mutex;
    juce::StringArray calls;
};

/** Records the notification requests as "show 0x1711", "release 0x1711", "hideMode",
    "expire", "closeAll" into a log the test owns. */
class SystemEventsTestNotifications : public NotificationDisplay
{
public:
    explicit SystemEventsTestNotifications(SystemEventsCallLog& logToUse)
        : log(logToUse)
    {
    }

    bool showNotification(GestureCode code, const HudOptions& options) override
    {
        lastOptions = options;
        // toHexString gives lowercase digits without leading zeros, so 0x1711 logs as "show
        // 0x1711".
        log.add("show 0x" + juce::String::toHexString(code));
        // The executor sees whatever the test put in openWindows, which is true by default.
        return openWindows;
    }
    void releaseNotification(GestureCode code) override
    {
        log.add("release 0x" + juce::String::toHexString(code));
    }
    void hideModeNotifications() override { log.add("hideMode"); }
    int expireNotifications() override
    {
        log.add("expire");
        // Returns nextPeriod, 0 unless the test changes it.
        return nextPeriod;
    }
    void closeAllNotifications() override { log.add("closeAll"); }

    // Reads the shared log, so it also holds entries written by any other double that uses the
    // same log.
    juce::StringArray getCalls() const { return log.get(); }

    bool openWindows = true;
    int nextPeriod = 0;
    HudOptions lastOptions;

private:
    SystemEventsCallLog& log;
};

/** Makes plain 500 x 500 components that count their own lives. */
class SystemEventsTestPictures : public PictureFactory
{
public:
    explicit SystemEventsTestPictures(std::atomic<int>& liveCount)
        : live(liveCount)
    {
    }

    class Picture : public juce::Component
    {
    public:
        Picture(int pictureNumber, std::atomic<int>& liveCount)
            : number(pictureNumber)
            , live(liveCount)
        {
            // Incremented here and decremented in the destructor, so live counts pictures not yet
            // destroyed, whoever destroys them.
            ++live;
            setSize(500, 500);
        }
        ~Picture() override { --live; }

        const int number;

    private:
        std::atomic<int>& live;
    };

    std::unique_ptr<juce::Component> createPicture(int picture) override
    {
        // created lists every requested number in order and made the matching raw pointers; those
        // pointers are valid only while the executor keeps the picture.
        created.push_back(picture);
        auto result = std::make_unique<Picture>(picture, live);
        made.push_back(result.get());
        return result;
    }

    std::vector<int> created;
    std::vector<juce::Component*> made; // not owned: the executor deletes them
    std::atomic<int>& live;             // pictures alive, owned by the test
};

} // namespace korvana::test
