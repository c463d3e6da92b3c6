#pragma once

#include "actions/platform/EvdevSink.h"

#include <juce_core/juce_core.h>

#include <memory>

namespace korvana
{

/** Where a virtual input device's events go, one input_event record each. */
class InputEventWriter
{
public:
    virtual ~InputEventWriter() = default;
    /** False when the record could not be written. */
    virtual bool write(int type, int code, int value) = 0;
};

/** A virtual keyboard and pointer made on /dev/uinput with libevdev. It works on
    every compositor, X11 or Wayland, since the kernel hands its events to the
    desktop like a real device's. When the device goes (its descriptor closes, also
    when the process dies) the kernel releases every key and button it held.

    Each call writes its events and a SYN_REPORT that closes them into one frame.
    Scrolling is written as a high-resolution wheel does: REL_WHEEL_HI_RES and
    REL_HWHEEL_HI_RES (120 per detent) for the motion, and REL_WHEEL and REL_HWHEEL
    for each completed detent; the kernel's wheel turned down is negative. */
class UinputDevice : public EvdevSink
{
public:
    static constexpr const char* defaultNode = "/dev/uinput";
    static constexpr const char* deviceName = "Korvana virtual input";

    /** Whether this user may write to the node (the udev rule grants it). */
    static bool isNodeWritable(const char* node = defaultNode);

    /** Makes the device on the node; null with a reason when it cannot. */
    static std::unique_ptr<UinputDevice> create(juce::String& error,
                                                const char* node = defaultNode);

    /** A device writing to the writer (tests read the records). */
    explicit UinputDevice(std::unique_ptr<InputEventWriter> writer,
                          int pixelsPerDetent = defaultPixelsPerDetent);
    ~UinputDevice() override;

    void key(int evdevKey, bool down) override;
    void button(int evdevButton, bool down) override;
    void motion(int deltaX, int deltaY) override;
    void scroll(int verticalPixels, int horizontalPixels, int verticalClicks,
                int horizontalClicks) override;

    /** The device node the kernel made (/dev/input/eventN), empty when unknown. */
    juce::String getDeviceNode() const;

    /** The pixel motion that makes one detent, as for the X11 wheel. */
    static constexpr int defaultPixelsPerDetent = 48;

private:
    void emit(int type, int code, int value);
    void frame();
    int hiRes(long long& remainder, int pixels) const;

    std::unique_ptr<InputEventWriter> writer;
    int pixelsPerDetent;
    long long verticalRemainder = 0, horizontalRemainder = 0;

    JUCE_DECLARE_NON_COPYABLE(UinputDevice)
};

} // namespace korvana
