/*
 * Runs one feed download at a time on a Fetcher thread using libcurl's multi interface, and brings
 * the result back to the message thread as a posted FetchDone message. A non-null callback doubles
 * as the in-progress flag: fetch() sets it, and handleMessage() clears it before calling it.
 * Destroying the feed destroys the Fetcher, which cancels the download and joins the thread.
 * cancel() wakes a blocking curl poll under multiLock, and download() clears the multi handle
 * under the same lock before freeing it, so a cancel never touches a freed handle.
 */
#include "app/CrossPromotionFeed.h"

#include <curl/curl.h>

#include <mutex>
#include <string>

namespace korvana
{
namespace
{
/** The answer of one fetch, posted to the feed. */
class FetchDone final : public juce::Message
{
public:
    explicit FetchDone(std::optional<juce::String> addressToUse)
        : address(std::move(addressToUse))
    {
    }
    const std::optional<juce::String> address;
};
} // namespace

/** One fetch with libcurl on a thread of its own, which can be cut short at any
    moment from the message thread. */
class CrossPromotionFeed::Fetcher final : public juce::Thread
{
public:
    Fetcher(CrossPromotionFeed& ownerToUse, juce::String addressToFetch, Limits limitsToUse)
        : juce::Thread("Cross Promotion")
        , owner(ownerToUse)
        , address(std::move(addressToFetch))
        , limits(limitsToUse)
    {
    }

    ~Fetcher() override
    {
        // The exit flag is raised and the poll is woken before waiting, so the thread normally
        // ends within one wake-up rather than running up to the 10 second stop limit.
        cancel();
        stopThread(10000);
    }

    void cancel()
    {
        signalThreadShouldExit();
        const std::lock_guard<std::mutex> guard(multiLock);
        if (multi != nullptr)
            curl_multi_wakeup(multi);
    }

private:
    static size_t collect(char* data, size_t size, size_t count, void* userData)
    {
        auto& self = *static_cast<Fetcher*>(userData);
        const auto bytes = size * count;
        // Returning fewer bytes than offered makes curl end the transfer with a write error. With
        // the default 64 KiB limit, 65000 bytes already held plus a 1000-byte chunk gives 66000 >
        // 65536, so the download fails and the callback gets nothing.
        if (self.body.size() + bytes > self.limits.maximumBytes)
            return 0; // too long: curl gives up
        self.body.append(data, bytes);
        return bytes;
    }

    void run() override
    {
        // A function-local static runs curl_global_init once, on the first fetch thread, and
        // remembers whether it worked.
        static const bool curlReady = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
        const bool ok = curlReady && download();
        // A cancelled fetch posts nothing, so its callback is never called.
        if (threadShouldExit())
            return;
        owner.postMessage(new FetchDone(
            ok ? readPromotedAddress(juce::String::fromUTF8(body.data(), (int)body.size()))
               : std::nullopt));
    }

    bool download()
    {
        CURL* easy = curl_easy_init();
        if (easy == nullptr)
            return false;

        const auto url = address.toStdString();
        // One limit covers both the whole transfer and the connection. Values below 1 become 1 ms,
        // because curl reads 0 as no timeout.
        const auto timeout = (long)juce::jmax(1, limits.timeoutMs);
        curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
        curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
        curl_easy_setopt(easy, CURLOPT_MAXREDIRS, 3L);
        curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, timeout);
        curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, timeout);
        // NOSIGNAL stops curl from using signals for its timeouts on this worker thread.
        // FAILONERROR turns HTTP error statuses into a failed transfer.
        curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(easy, CURLOPT_FAILONERROR, 1L);
        curl_easy_setopt(easy, CURLOPT_USERAGENT, "Korvana/" JUCE_APPLICATION_VERSION_STRING);
        curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &Fetcher::collect);
        curl_easy_setopt(easy, CURLOPT_WRITEDATA, this);

        CURLM* handle = curl_multi_init();
        if (handle == nullptr)
        {
            curl_easy_cleanup(easy);
            return false;
        }
        curl_multi_add_handle(handle, easy);
        {
            const std::lock_guard<std::mutex> guard(multiLock);
            multi = handle;
        }

        bool succeeded = false;
        int running = 1;
        while (running > 0 && !threadShouldExit())
        {
            if (curl_multi_perform(handle, &running) != CURLM_OK)
                break;
            // Each poll waits at most a second. curl_multi_wakeup from cancel() ends the wait
            // early, so the exit flag is checked at once.
            if (running > 0 && curl_multi_poll(handle, nullptr, 0, 1000, nullptr) != CURLM_OK)
                break;
        }

        int queued = 0;
        // Only a finished transfer of this easy handle with CURLE_OK counts. Leaving the loop
        // through a cancel or an error leaves succeeded false.
        while (const CURLMsg* message = curl_multi_info_read(handle, &queued))
            if (message->msg == CURLMSG_DONE && message->easy_handle == easy)
                succeeded = message->data.result == CURLE_OK;

        {
            const std::lock_guard<std::mutex> guard(multiLock);
            // The handle is cleared before cleanup so cancel() cannot wake a handle that is about
            // to be freed.
            multi = nullptr;
        }
        curl_multi_remove_handle(handle, easy);
        curl_easy_cleanup(easy);
        curl_multi_cleanup(handle);
        return succeeded && !threadShouldExit();
    }

    CrossPromotionFeed& owner;
    const juce::String address;
    const Limits limits;
    std::string body;
    std::mutex multiLock;
    CURLM* multi = nullptr;
};

//==============================================================================
CrossPromotionFeed::CrossPromotionFeed()
    : CrossPromotionFeed(Limits())
{
}

CrossPromotionFeed::CrossPromotionFeed(Limits limitsToUse)
    : limits(limitsToUse)
{
}

CrossPromotionFeed::~CrossPromotionFeed()
{
    fetcher.reset();
}

bool CrossPromotionFeed::fetch(const juce::String& feedAddress, Callback callbackToUse)
{
    // A second fetch while one is running is refused, not queued.
    if (isFetching() || !isWebAddress(feedAddress))
        return false;

    callback = std::move(callbackToUse);
    // An empty callback is replaced because isFetching() depends on callback being non-null.
    if (callback == nullptr)
        callback = [](std::optional<juce::String>) {};
    fetcher = std::make_unique<Fetcher>(*this, feedAddress, limits);
    fetcher->startThread();
    return true;
}

void CrossPromotionFeed::handleMessage(const juce::Message& message)
{
    const auto* done = dynamic_cast<const FetchDone*>(&message);
    if (done == nullptr || callback == nullptr)
        return;

    // The thread posts this message as its last act, so resetting here joins a thread that has
    // already returned from run().
    fetcher.reset(); // finished: its thread has nothing left to do
    // The callback is moved out and cleared before it runs. A moved-from std::function is not
    // guaranteed empty, hence the explicit nullptr. This way isFetching() is false inside the
    // callback, and the callback may start the next fetch.
    const auto call = std::move(callback);
    callback = nullptr;
    call(done->address);
}

std::optional<juce::String> CrossPromotionFeed::readPromotedAddress(const juce::String& json)
{
    juce::var parsed;
    if (json.length() > 1024 * 1024 || juce::JSON::parse(json, parsed).failed())
        return std::nullopt;

    const auto promotion = parsed.getProperty("cross_promotion", {});
    if (!promotion.isObject())
        return std::nullopt;

    const auto active = promotion.getProperty("active", {});
    // Only a JSON true counts; the string "true" or the number 1 leaves the promotion inactive.
    if (!active.isBool() || !(bool)active)
        return std::nullopt;

    const auto address = promotion.getProperty("cta_url", {});
    if (!address.isString() || !isWebAddress(address.toString()))
        return std::nullopt;
    return address.toString();
}

bool CrossPromotionFeed::isWebAddress(const juce::String& text)
{
    if (text.isEmpty() || text.length() > 2048)
        return false;

    const auto lower = text.toLowerCase();
    const int schemeLength =
        lower.startsWith("https://") ? 8 : (lower.startsWith("http://") ? 7 : 0);
    if (schemeLength == 0)
        return false;

    // Printable ASCII only, without the characters an address never holds as they
    // are (anything else must be percent-encoded).
    for (const auto c : text)
        if (c <= 0x20 || c >= 0x7f || juce::String("\"<>\\^`{|}").containsChar(c))
            return false;

    // The authority: [userinfo@]host[:port], up to the path, query or fragment.
    auto authority = text.substring(schemeLength);
    // Cutting at "/", "?" and "#" in turn leaves the text before whichever of them comes first.
    for (const char* end : {"/", "?", "#"})
        authority = authority.upToFirstOccurrenceOf(end, false, false);
    const auto hostAndPort = authority.fromLastOccurrenceOf("@", false, false);
    const auto host = hostAndPort.startsWithChar('[')
                          ? hostAndPort.upToFirstOccurrenceOf("]", true, false)
                          : hostAndPort.upToFirstOccurrenceOf(":", false, false);
    return host.isNotEmpty() && host != "[" && host != "[]";
}

} // namespace korvana
