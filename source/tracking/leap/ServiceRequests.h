#pragma once

#include <array>
#include <string_view>

namespace Leap
{

/** What the live source asks of the tracking service, and what it may ever send.

    Each request goes alone in a message of its own, byte for byte as here: the
    WebSocket bridge compares whole messages with the texts it knows and ignores
    anything else, and a message of 32 bytes or more brings it down. Requests that
    change the tracking of the whole service for every application (optimizeHMD,
    optimizeScreentop) are never sent. */
struct ServiceRequests
{
    /** Sent after each connection, in this order: frames while another program
        has the focus, the focus, and the service's gestures (which the bridge
        ignores). */
    static constexpr std::array<std::string_view, 3> opening{
        R"({"background":true})", R"({"focused":true})", R"({"enableGestures":true})"};

    /** The longest message any service takes without harm. */
    static constexpr std::size_t maxBytes = 31;

    /** Whether a request is safe to send: one compact JSON object of at most
        maxBytes bytes with one key, no white space, no '%' (which the bridge
        passes to a format string), and none of the requests that change the
        service for every application. */
    static bool isSafe(std::string_view request) noexcept;
};

} // namespace Leap
