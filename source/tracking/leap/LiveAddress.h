#pragma once

#include <string>

namespace Leap
{

/** Where the tracking service listens: a plain WebSocket address of the form
    ws://HOST[:PORT][/PATH]. Secure (wss) addresses are not supported, since the
    service only ever listens on the local machine. */
struct LiveAddress
{
    std::string host;
    std::string port = "80";
    std::string target = "/";

    /** The service's usual address. */
    static constexpr const char* defaultAddress = "ws://127.0.0.1:6437/v6.json";

    /** Reads an address; on failure returns false and sets error. */
    static bool parse(const std::string& text, LiveAddress& out, std::string& error);

    /** The Host header value: the host, with the port unless it is 80. */
    std::string hostHeader() const;
};

} // namespace Leap
