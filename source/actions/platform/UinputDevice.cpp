#include "actions/platform/UinputDevice.h"

#include <libevdev/libevdev-uinput.h>
#include <libevdev/libevdev.h>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace korvana
{
namespace
{
/** The writer of a real device: libevdev's uinput device on an open node. */
class LibevdevWriter : public InputEventWriter
{
public:
    LibevdevWriter(libevdev* d, libevdev_uinput* u, int f)
        : device(d)
        , uinput(u)
        , fd(f)
    {
    }

    ~LibevdevWriter() override
    {
        // Destroying the device makes the kernel release whatever it still holds.
        libevdev_uinput_destroy(uinput);
        libevdev_free(device);
        ::close(fd);
    }

    bool write(int type, int code, int value) override
    {
        return libevdev_uinput_write_event(uinput, (unsigned)type, (unsigned)code, value) == 0;
    }

    juce::String getNode() const
    {
        const char* node = libevdev_uinput_get_devnode(uinput);
        return node != nullptr ? juce::String(node) : juce::String();
    }

private:
    libevdev* device;
    libevdev_uinput* uinput;
    int fd;
};

/** The keys of a full keyboard with its media keys (KEY_ESC ... KEY_MICMUTE). */
constexpr int lastKeyboardKey = KEY_MICMUTE;
} // namespace

bool UinputDevice::isNodeWritable(const char* node)
{
    return ::access(node, W_OK) == 0;
}

std::unique_ptr<UinputDevice> UinputDevice::create(juce::String& error, const char* node)
{
    const int fd = ::open(node, O_RDWR | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
    {
        error = juce::String(node) + ": " + juce::String(std::strerror(errno));
        return {};
    }

    auto* device = libevdev_new();
    libevdev_set_name(device, deviceName);
    libevdev_set_id_bustype(device, BUS_VIRTUAL);
    libevdev_enable_event_type(device, EV_KEY);
    for (int key = KEY_ESC; key <= lastKeyboardKey; ++key)
        libevdev_enable_event_code(device, EV_KEY, (unsigned)key, nullptr);
    for (const int button : {BTN_LEFT, BTN_RIGHT, BTN_MIDDLE})
        libevdev_enable_event_code(device, EV_KEY, (unsigned)button, nullptr);
    libevdev_enable_event_type(device, EV_REL);
    for (const int axis :
         {REL_X, REL_Y, REL_WHEEL, REL_HWHEEL, REL_WHEEL_HI_RES, REL_HWHEEL_HI_RES})
        libevdev_enable_event_code(device, EV_REL, (unsigned)axis, nullptr);

    libevdev_uinput* uinput = nullptr;
    const int result = libevdev_uinput_create_from_device(device, fd, &uinput);
    if (result != 0)
    {
        error = juce::String(node) + ": " + juce::String(std::strerror(-result));
        libevdev_free(device);
        ::close(fd);
        return {};
    }
    return std::make_unique<UinputDevice>(std::make_unique<LibevdevWriter>(device, uinput, fd));
}

UinputDevice::UinputDevice(std::unique_ptr<InputEventWriter> w, int perDetent)
    : writer(std::move(w))
    , pixelsPerDetent(juce::jmax(1, perDetent))
{
    jassert(writer != nullptr);
}

UinputDevice::~UinputDevice() = default;

juce::String UinputDevice::getDeviceNode() const
{
    if (auto* real = dynamic_cast<LibevdevWriter*>(writer.get()))
        return real->getNode();
    return {};
}

void UinputDevice::emit(int type, int code, int value)
{
    writer->write(type, code, value);
}

void UinputDevice::frame()
{
    emit(EV_SYN, SYN_REPORT, 0);
}

void UinputDevice::key(int evdevKey, bool down)
{
    emit(EV_KEY, evdevKey, down ? 1 : 0);
    frame();
}

void UinputDevice::button(int evdevButton, bool down)
{
    emit(EV_KEY, evdevButton, down ? 1 : 0);
    frame();
}

void UinputDevice::motion(int deltaX, int deltaY)
{
    if (deltaX == 0 && deltaY == 0)
        return;
    if (deltaX != 0)
        emit(EV_REL, REL_X, deltaX);
    if (deltaY != 0)
        emit(EV_REL, REL_Y, deltaY);
    frame();
}

int UinputDevice::hiRes(long long& remainder, int pixels) const
{
    // 120 units make a detent; the part of a unit left over is carried.
    remainder += (long long)pixels * 120;
    const auto units = remainder / pixelsPerDetent;
    remainder -= units * pixelsPerDetent;
    return (int)units;
}

void UinputDevice::scroll(int verticalPixels, int horizontalPixels, int verticalClicks,
                          int horizontalClicks)
{
    // The kernel's wheel is positive when turned up (away from the user) and its
    // horizontal wheel positive to the right.
    const auto verticalUnits = hiRes(verticalRemainder, -verticalPixels);
    const auto horizontalUnits = hiRes(horizontalRemainder, horizontalPixels);
    bool any = false;
    const auto put = [&](int code, int value)
    {
        if (value != 0)
        {
            emit(EV_REL, code, value);
            any = true;
        }
    };
    put(REL_WHEEL_HI_RES, verticalUnits);
    put(REL_WHEEL, -verticalClicks);
    put(REL_HWHEEL_HI_RES, horizontalUnits);
    put(REL_HWHEEL, horizontalClicks);
    if (any)
        frame();
}

} // namespace korvana
