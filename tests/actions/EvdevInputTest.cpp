// Input on Wayland desktops: what the executor's calls become in the kernel's terms
// (the desktop portal and uinput both take those), and the uinput device's records.

#include "actions/SystemEvents.h"
#include "actions/platform/EvdevInputPlatform.h"
#include "actions/platform/NativeInput.h"
#include "actions/platform/RecordingInputPlatform.h"
#include "actions/platform/SharedInputPlatform.h"
#include "actions/platform/UinputDevice.h"
#include "document/KorvanaDocument.h"

#include <gtest/gtest.h>

#include <libevdev/libevdev.h>
#include <linux/input-event-codes.h>

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

namespace korvana
{
namespace
{
/** Records what reaches the sink as text: "key 30 down", "button 272 up",
    "motion 5,-2", "scroll 48,0 clicks 1,0". */
class RecordingSink : public EvdevSink
{
public:
    explicit RecordingSink(juce::StringArray& out)
        : lines(out)
    {
    }
    void key(int code, bool down) override
    {
        lines.add("key " + juce::String(code) + (down ? " down" : " up"));
    }
    void button(int code, bool down) override
    {
        lines.add("button " + juce::String(code) + (down ? " down" : " up"));
    }
    void motion(int x, int y) override
    {
        lines.add("motion " + juce::String(x) + "," + juce::String(y));
    }
    void scroll(int v, int h, int vc, int hc) override
    {
        lines.add("scroll " + juce::String(v) + "," + juce::String(h) + " clicks " +
                  juce::String(vc) + "," + juce::String(hc));
    }

private:
    juce::StringArray& lines;
};

/** The records a uinput device would write, decoded: "KEY 30 1", "REL_X 5", "SYN". */
class RecordingWriter : public InputEventWriter
{
public:
    explicit RecordingWriter(juce::StringArray& out)
        : lines(out)
    {
    }
    bool write(int type, int code, int value) override
    {
        if (type == EV_SYN && code == SYN_REPORT)
            lines.add("SYN");
        else
            lines.add(juce::String(libevdev_event_code_get_name((unsigned)type, (unsigned)code)) +
                      " " + juce::String(value));
        return true;
    }

private:
    juce::StringArray& lines;
};

juce::StringArray lines(std::initializer_list<const char*> items)
{
    juce::StringArray result;
    for (auto* item : items)
        result.add(item);
    return result;
}

struct EvdevRig
{
    juce::StringArray sent;
    std::shared_ptr<RecordingInputPlatform> window = std::make_shared<RecordingInputPlatform>();
    std::unique_ptr<NativeInput> input;

    /** withWindowSystem: under XWayland, where the pointer position can be read. */
    explicit EvdevRig(bool withWindowSystem)
    {
        std::unique_ptr<InputPlatform> windowSystem;
        if (withWindowSystem)
            windowSystem = std::make_unique<SharedInputPlatform>(window);
        input = std::make_unique<NativeInput>(std::make_unique<EvdevInputPlatform>(
            std::make_unique<RecordingSink>(sent), std::move(windowSystem)));
    }
};
} // namespace

TEST(EvdevInputPlatformTest, KeysAreKernelCodesAndModifiersTheLeftHandKeys)
{
    // A binding stores the X keycode; the kernel's is 8 less.
    EvdevRig rig(true);
    rig.input->keyDown(38, ModifierBit::control | ModifierBit::shift); // 'a' with Ctrl+Shift
    rig.input->keyUp(38);
    rig.input->capsLockDown(0);
    rig.input->capsLockUp();
    rig.input->keyDown(7, 0); // not a key
    rig.input->keyDown(300, 0);
    EXPECT_EQ(rig.sent,
              lines({"key 42 down", "key 29 down", "key 30 down", "key 30 up", "key 42 up",
                     "key 29 up", "key 58 down", "key 58 up", "key 292 down"}));
    // 300 - 8 is a kernel key (KEY_FN_F and friends live up there); 7 has none.
}

TEST(EvdevInputPlatformTest, MediaAndSystemKeysHaveTheirKernelKeys)
{
    struct Case
    {
        int index; // the executor's media index, or 100 + system key type
        int key;
    };
    const Case cases[] = {
        {0, KEY_PLAYPAUSE},
        {2, KEY_REWIND},
        {3, KEY_FASTFORWARD},
        {4, KEY_MUTE},
        {5, KEY_VOLUMEDOWN},
        {6, KEY_VOLUMEUP},
        {100 + 2, KEY_BRIGHTNESSUP},
        {100 + 3, KEY_BRIGHTNESSDOWN},
        {100 + 17, KEY_NEXTSONG},
        {100 + 18, KEY_PREVIOUSSONG},
        {100 + 23, KEY_KBDILLUMTOGGLE},
    };
    for (const auto& c : cases)
    {
        EvdevRig rig(true);
        if (c.index < 100)
        {
            rig.input->mediaKeyDown(c.index);
            rig.input->mediaKeyUp(c.index);
        }
        else
        {
            rig.input->systemKeyDown(c.index - 100);
            rig.input->systemKeyUp(c.index - 100);
        }
        const auto k = juce::String(c.key);
        EXPECT_EQ(rig.sent, juce::StringArray(juce::String("key " + k + " down"),
                                              juce::String("key " + k + " up")))
            << c.index;
    }

    EvdevRig stop(true);
    stop.input->mediaKeyDown(1); // stop has no key of its own
    stop.input->systemKeyDown(50);
    EXPECT_TRUE(stop.sent.isEmpty());
}

TEST(EvdevInputPlatformTest, PointerMovesInRelativeStepsAndAMomentaryClickHoldsIt)
{
    for (const bool positionReadable : {true, false})
    {
        SCOPED_TRACE(positionReadable ? "under XWayland" : "no pointer position");
        EvdevRig rig(positionReadable);
        rig.input->movePointer(15, -4);
        // A momentary click pins the pointer while it lasts: no motion at all.
        rig.input->pressButton(0, 0, false);
        rig.input->movePointer(30, 0);
        rig.input->releaseButton(0, 0);
        // A click held by a lasting gesture drags.
        rig.input->pressButton(1, 0, true);
        rig.input->movePointer(-7, 0);
        rig.input->releaseButton(1, 0);
        rig.input->pressButton(2, 0, true);
        rig.input->releaseButton(2, 0);
        EXPECT_EQ(rig.sent,
                  lines({"motion 15,-4", "button 272 down", "button 272 up", "button 273 down",
                         "motion -7,0", "button 273 up", "button 274 down", "button 274 up"}));
    }
}

TEST(EvdevInputPlatformTest, ScrollingCarriesPixelsAndCompletedDetentsTheKernelWay)
{
    EvdevRig rig(true);
    rig.input->scroll(0, 30, 0);  // down 30 px: no detent yet
    rig.input->scroll(0, 30, 0);  // 60 px: the first detent
    rig.input->scroll(0, 0, -96); // to the left, two detents
    EXPECT_EQ(rig.sent, lines({"scroll 30,0 clicks 0,0", "scroll 30,0 clicks 1,0",
                               "scroll 0,-96 clicks 0,-2"}));
}

TEST(UinputDeviceTest, EachScrollActionTurnsTheKernelsWheelItsOwnWay)
{
    // Through the executor, as a bound gesture does. The kernel's wheel counts up
    // as positive, its horizontal wheel right.
    struct Case
    {
        ActionKind action;
        const char* wheel;
    };
    const Case cases[] = {{ActionKind::scrollUp, "REL_WHEEL 1"},
                          {ActionKind::scrollDown, "REL_WHEEL -1"},
                          {ActionKind::scrollLeft, "REL_HWHEEL -1"},
                          {ActionKind::scrollRight, "REL_HWHEEL 1"}};
    for (const auto& c : cases)
    {
        constexpr GestureCode moveUp = 0x311;
        KorvanaDocument document("scrolling");
        document.setGestureConfig(
            GestureConfig(moveUp, c.action, juce::ModifierKeys(), -1, 0, {}, {}), false);
        juce::StringArray records;
        SystemEvents::Services services;
        services.input = std::make_unique<NativeInput>(std::make_unique<EvdevInputPlatform>(
            std::make_unique<UinputDevice>(std::make_unique<RecordingWriter>(records)), nullptr));
        SystemEvents executor(document, std::move(services));

        executor.beginGesture();
        executor.processGesture(moveUp, 48.0f); // one detent
        executor.endGesture();
        EXPECT_TRUE(records.contains(c.wheel)) << records.joinIntoString(", ");
    }
}

TEST(UinputDeviceTest, EachCallIsOneFrameOfRecords)
{
    juce::StringArray records;
    UinputDevice device(std::make_unique<RecordingWriter>(records));
    device.key(KEY_A, true);
    device.key(KEY_A, false);
    device.button(BTN_LEFT, true);
    device.motion(5, -2);
    device.motion(0, 0); // nothing to say: no frame
    device.motion(0, 3);
    device.button(BTN_LEFT, false);
    EXPECT_EQ(records, lines({"KEY_A 1", "SYN", "KEY_A 0", "SYN", "BTN_LEFT 1", "SYN", "REL_X 5",
                              "REL_Y -2", "SYN", "REL_Y 3", "SYN", "BTN_LEFT 0", "SYN"}));
}

TEST(UinputDeviceTest, ScrollIsHighResolutionMotionWithWholeDetents)
{
    juce::StringArray records;
    UinputDevice device(std::make_unique<RecordingWriter>(records), 48);
    // Down 24 px (half a detent), down 24 more (completing it), right 48 (one detent).
    device.scroll(24, 0, 0, 0);
    device.scroll(24, 0, 1, 0);
    device.scroll(0, 48, 0, 1);
    device.scroll(1, 0, 0, 0); // 2.5 units: 2 now, the half carried
    device.scroll(1, 0, 0, 0); // 3 with the carried half
    EXPECT_EQ(records, lines({"REL_WHEEL_HI_RES -60", "SYN", "REL_WHEEL_HI_RES -60", "REL_WHEEL -1",
                              "SYN", "REL_HWHEEL_HI_RES 120", "REL_HWHEEL 1", "SYN",
                              "REL_WHEEL_HI_RES -2", "SYN", "REL_WHEEL_HI_RES -3", "SYN"}));
}

TEST(UinputDeviceTest, ARealDeviceDeliversItsKeysThroughTheKernel)
{
    if (!UinputDevice::isNodeWritable())
        GTEST_SKIP() << "needs a writable /dev/uinput";

    juce::String error;
    auto device = UinputDevice::create(error);
    ASSERT_NE(device, nullptr) << error;
    const auto node = device->getDeviceNode();
    ASSERT_TRUE(node.isNotEmpty());

    const int fd = ::open(node.toRawUTF8(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    ASSERT_GE(fd, 0) << node;
    libevdev* reader = nullptr;
    ASSERT_EQ(libevdev_new_from_fd(fd, &reader), 0);
    EXPECT_STREQ(libevdev_get_name(reader), UinputDevice::deviceName);
    EXPECT_TRUE(libevdev_has_event_code(reader, EV_KEY, KEY_A));
    EXPECT_TRUE(libevdev_has_event_code(reader, EV_REL, REL_WHEEL_HI_RES));

    device->key(KEY_A, true);
    device->key(KEY_A, false);

    juce::StringArray seen;
    const auto deadline = juce::Time::getMillisecondCounter() + 5000;
    while (seen.size() < 2 && juce::Time::getMillisecondCounter() < deadline)
    {
        pollfd p{fd, POLLIN, 0};
        poll(&p, 1, 100);
        input_event event{};
        while (libevdev_next_event(reader, LIBEVDEV_READ_FLAG_NORMAL, &event) ==
               LIBEVDEV_READ_STATUS_SUCCESS)
            if (event.type == EV_KEY)
                seen.add(juce::String(event.code) + " " + juce::String(event.value));
    }
    EXPECT_EQ(seen, juce::StringArray(juce::String(KEY_A) + " 1", juce::String(KEY_A) + " 0"));
    libevdev_free(reader);
    ::close(fd);
}

} // namespace korvana
