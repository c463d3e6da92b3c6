#pragma once

#include <juce_events/juce_events.h>

#include <functional>
#include <memory>
#include <optional>

namespace korvana
{

/** Fetches the cross-promotion feed (a small JSON document) in the background and
    reads the address it promotes. The message thread never waits for the network:
    fetch() returns at once and the answer arrives later as a call on the message
    thread.

    The feed is {"cross_promotion": {"active": true, "cta_url": "https://..."}};
    the address counts only when the promotion is active and the address is an
    http: or https: address. The fetch is limited to http and https (redirects
    too), a short overall time and a small answer size. */
class CrossPromotionFeed : private juce::MessageListener
{
public:
    struct Limits
    {
        int timeoutMs = 4000;            ///< for the whole fetch, connection included
        size_t maximumBytes = 64 * 1024; ///< a longer answer is given up
    };

    /** Receives the promoted address, or nothing when the fetch failed, the answer
        was malformed, the promotion is inactive or its address is not acceptable.
        Called on the message thread. */
    using Callback = std::function<void(std::optional<juce::String> promotedAddress)>;

    CrossPromotionFeed();
    explicit CrossPromotionFeed(Limits limits);

    /** Cancels a fetch in progress (its callback is not called) and waits for its
        thread, which stops at once. */
    ~CrossPromotionFeed() override;

    /** Starts fetching feedAddress on the "Cross Promotion" thread. Returns false
        (and calls nothing) when the address is not an http: or https: address or a
        fetch is already in progress. Message thread. */
    bool fetch(const juce::String& feedAddress, Callback callback);

    /** Whether a fetch is in progress. Message thread. */
    bool isFetching() const { return callback != nullptr; }

    /** The promoted address in a feed answer, when it names an active promotion
        with an acceptable address. */
    static std::optional<juce::String> readPromotedAddress(const juce::String& json);

    /** Whether text is an http: or https: address with a host, made only of the
        printable characters an address may hold. */
    static bool isWebAddress(const juce::String& text);

private:
    class Fetcher;

    void handleMessage(const juce::Message& message) override;

    const Limits limits;
    Callback callback;
    std::unique_ptr<Fetcher> fetcher;
};

} // namespace korvana
