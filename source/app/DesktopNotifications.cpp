/*
 * Queues notification and close requests from the message thread and hands them to a worker
 * thread, which opens a fresh user-bus connection for each request, builds a Notify or
 * CloseNotification call and waits for the answer. enqueue starts the thread only when the
 * mutex-guarded sending flag was clear. run empties the deque and clears that flag under the same
 * lock as it leaves, so a request pushed after that starts the thread again. Each result returns
 * through callAsync, and the shared alive flag makes callbacks that arrive after destruction do
 * nothing.
 */
#include "app/DesktopNotifications.h"

#include "editors/KorvanaIcon.h"

#include <systemd/sd-bus.h>

namespace korvana
{

namespace
{
/** The icon as the "image-data" hint carries it: rows of RGBA bytes. */
std::vector<std::uint8_t> rgbaPixels(const juce::Image& image)
{
    std::vector<std::uint8_t> pixels;
    // One byte each for red, green, blue and alpha per pixel: a 64 by 64 image takes 16384 bytes.
    pixels.reserve(size_t(image.getWidth() * image.getHeight() * 4));
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
        {
            const auto colour = image.getPixelAt(x, y); // not premultiplied
            // Rows run top to bottom with no padding, which matches the rowstride of iconSize * 4
            // that send declares.
            pixels.push_back(colour.getRed());
            pixels.push_back(colour.getGreen());
            pixels.push_back(colour.getBlue());
            pixels.push_back(colour.getAlpha());
        }
    return pixels;
}

// Flushes anything still queued before it closes and drops the connection, so every early return
// in send releases the bus.
struct BusCloser
{
    void operator()(sd_bus* bus) const { sd_bus_flush_close_unref(bus); }
};
using Bus = std::unique_ptr<sd_bus, BusCloser>;

struct MessageUnref
{
    void operator()(sd_bus_message* message) const { sd_bus_message_unref(message); }
};
using BusMessage = std::unique_ptr<sd_bus_message, MessageUnref>;
} // namespace

DesktopNotifications::DesktopNotifications()
    : juce::Thread("Notification Bus")
    , alive(std::make_shared<std::atomic<bool>>(true))
{
    // Rendered once; every Notify reuses these pixels.
    const auto icon = KorvanaIcon::render(64);
    iconSize = icon.getWidth();
    iconPixels = rgbaPixels(icon);
}

DesktopNotifications::~DesktopNotifications()
{
    // Cleared before the thread stops, so a delivered callback that run has already posted finds
    // it false and is skipped.
    alive->store(false);
    {
        const std::lock_guard<std::mutex> guard(lock);
        // With the queue empty, run returns after the call under way instead of sending the rest.
        requests.clear();
    }
    // A call under way ends at the latest when its answer times out.
    stopThread(answerTimeoutMs + 1000);
}

void DesktopNotifications::notify(const juce::String& summary, const juce::String& body,
                                  int timeoutMs, std::uint32_t replacesId, Delivered delivered)
{
    Request request;
    request.summary = summary.toStdString();
    request.body = body.toStdString();
    request.timeoutMs = timeoutMs;
    // Doubles as the replaces id for Notify; 0 asks the server for a new notification.
    request.id = replacesId;
    request.delivered = std::move(delivered);
    enqueue(std::move(request));
}

void DesktopNotifications::enqueue(Request request)
{
    bool start = false;
    {
        const std::lock_guard<std::mutex> guard(lock);
        requests.push_back(std::move(request));
        start = !sending;
        sending = true;
    }
    if (start)
    {
        // The thread may still be on its way out after its last request.
        waitForThreadToExit(-1);
        startThread();
    }
}

void DesktopNotifications::close(std::uint32_t id)
{
    // 0 is what a failed send reports, so there is nothing to close.
    if (id == 0)
        return;
    Request request;
    request.closing = true;
    request.id = id;
    enqueue(std::move(request));
}

void DesktopNotifications::run()
{
    for (;;)
    {
        Request request;
        {
            const std::lock_guard<std::mutex> guard(lock);
            // Checked under the lock, so the destructor's stopThread ends the loop even with
            // requests left. Clearing sending here lets the next enqueue start the thread again.
            if (requests.empty() || threadShouldExit())
            {
                sending = false;
                return;
            }
            request = std::move(requests.front());
            requests.pop_front();
        }
        // Sent without the lock held, so notify and close can queue more meanwhile.
        const auto id = send(request);
        if (request.delivered)
            juce::MessageManager::callAsync(
                [stillAlive = alive, done = std::move(request.delivered), id]
                {
                    if (stillAlive->load())
                        done(id);
                });
    }
}

std::uint32_t DesktopNotifications::send(const Request& request)
{
    sd_bus* opened = nullptr;
    // A new connection for each request, closed when bus goes out of scope.
    if (sd_bus_open_user(&opened) < 0)
        return 0;
    Bus bus(opened);

    sd_bus_message* raw = nullptr;
    if (sd_bus_message_new_method_call(bus.get(), &raw, serviceName, objectPath, interfaceName,
                                       request.closing ? "CloseNotification" : "Notify") < 0)
        return 0;
    BusMessage call(raw);

    int result = 0;
    if (request.closing)
    {
        result = sd_bus_message_append(call.get(), "u", request.id);
    }
    else
    {
        // Notify's arguments in order: application name, replaced id, icon name, summary, body;
        // then the empty actions array, the hints and the timeout.
        result = sd_bus_message_append(call.get(), "susss", applicationName, request.id, iconName,
                                       request.summary.c_str(), request.body.c_str());
        result = result < 0 ? result : sd_bus_message_append(call.get(), "as", 0);
        // Hints: the desktop entry, and the icon's pixels for a server that does
        // not find the icon by its name (a program run from its build folder).
        result = result < 0 ? result : sd_bus_message_open_container(call.get(), 'a', "{sv}");
        result = result < 0 ? result
                            : sd_bus_message_append(call.get(), "{sv}", "desktop-entry", "s",
                                                    desktopEntry);
        result = result < 0 ? result : sd_bus_message_open_container(call.get(), 'e', "sv");
        result = result < 0 ? result : sd_bus_message_append(call.get(), "s", "image-data");
        result = result < 0 ? result : sd_bus_message_open_container(call.get(), 'v', "(iiibiiay)");
        result = result < 0 ? result : sd_bus_message_open_container(call.get(), 'r', "iiibiiay");
        // Width, height, rowstride, has-alpha, bits per sample, channels: a 64-pixel icon gives
        // 64, 64, 256, true, 8, 4.
        result = result < 0 ? result
                            : sd_bus_message_append(call.get(), "iiibii", iconSize, iconSize,
                                                    iconSize * 4, 1, 8, 4);
        result = result < 0 ? result
                            : sd_bus_message_append_array(call.get(), 'y', iconPixels.data(),
                                                          iconPixels.size());
        // Closes the struct, the variant, the dict entry and the hints array, the reverse of the
        // order they were opened.
        for (int i = 0; i < 4 && result >= 0; ++i)
            result = sd_bus_message_close_container(call.get());
        result = result < 0 ? result : sd_bus_message_append(call.get(), "i", request.timeoutMs);
    }
    // Each step runs only while result is not negative, so the first failure carries through to
    // here.
    if (result < 0)
        return 0;

    sd_bus_message* reply = nullptr;
    sd_bus_error error{}; // SD_BUS_ERROR_NULL, without its C compound literal
    result =
        sd_bus_call(bus.get(), call.get(), std::uint64_t(answerTimeoutMs) * 1000, &error, &reply);
    // Only the sign of result is used, so the error's details are dropped at once.
    sd_bus_error_free(&error);
    BusMessage answer(reply);
    if (result < 0)
        return 0;
    if (request.closing)
        return request.id;

    std::uint32_t id = 0;
    if (sd_bus_message_read(answer.get(), "u", &id) < 0)
        return 0;
    return id;
}

} // namespace korvana
