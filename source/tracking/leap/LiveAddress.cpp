#include "tracking/leap/LiveAddress.h"

#include <cctype>

namespace Leap
{

namespace
{
bool isAllDigits(const std::string& s)
{
    if (s.empty())
        return false;
    for (char c : s)
        if (!std::isdigit(static_cast<unsigned char>(c)))
            return false;
    return true;
}

// Space (0x20) and below, and 0x7f and above, fail; an empty string passes.
bool isPlainText(const std::string& s)
{
    for (char c : s)
        if (static_cast<unsigned char>(c) <= 0x20 || static_cast<unsigned char>(c) >= 0x7f)
            return false;
    return true;
}
} // namespace

bool LiveAddress::parse(const std::string& text, LiveAddress& out, std::string& error)
{
    static const std::string scheme = "ws://";
    if (text.compare(0, scheme.size(), scheme) != 0)
    {
        error = "the address must start with ws:// (got \"" + text + "\")";
        return false;
    }
    if (!isPlainText(text))
    {
        error = "the address contains spaces or control characters";
        return false;
    }

    const std::string rest = text.substr(scheme.size());
    const auto slash = rest.find('/');
    const std::string authority = rest.substr(0, slash);
    LiveAddress parsed;
    parsed.target = slash == std::string::npos ? "/" : rest.substr(slash);

    if (authority.find('@') != std::string::npos)
    {
        error = "user names are not supported in the address";
        return false;
    }

    std::string host = authority;
    // A bracketed host is an IPv6 literal whose colons are not a port: "[::1]:6437" gives host
    // "::1" and port "6437".
    if (!host.empty() && host.front() == '[')
    {
        const auto close = host.find(']');
        if (close == std::string::npos)
        {
            error = "unterminated [ in the address";
            return false;
        }
        parsed.host = host.substr(1, close - 1);
        const std::string after = host.substr(close + 1);
        if (!after.empty())
        {
            if (after.front() != ':')
            {
                error = "unexpected text after ] in the address";
                return false;
            }
            parsed.port = after.substr(1);
        }
    }
    else
    {
        // The last colon splits off the port: "localhost:6437" gives host "localhost" and port
        // "6437". With no colon the port stays "80".
        const auto colon = host.rfind(':');
        if (colon != std::string::npos)
        {
            parsed.port = host.substr(colon + 1);
            host = host.substr(0, colon);
        }
        parsed.host = host;
    }

    if (parsed.host.empty())
    {
        error = "the address names no host";
        return false;
    }
    if (!isAllDigits(parsed.port) || parsed.port.size() > 5 || std::stoi(parsed.port) < 1 ||
        std::stoi(parsed.port) > 65535)
    {
        error = "the port must be a number from 1 to 65535";
        return false;
    }

    // out is assigned only on success, so a failed parse leaves it unchanged.
    out = parsed;
    return true;
}

std::string LiveAddress::hostHeader() const
{
    // A host with a colon is bracketed again, so host "::1" with port 6437 gives "[::1]:6437".
    const std::string name = host.find(':') != std::string::npos ? "[" + host + "]" : host;
    return port == "80" ? name : name + ":" + port;
}

} // namespace Leap
