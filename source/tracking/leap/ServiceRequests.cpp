/*
 * Checks a request against each rule in its declaration, one after another, and rejects it at the
 * first rule it breaks.
 */
#include "tracking/leap/ServiceRequests.h"

namespace Leap
{

bool ServiceRequests::isSafe(std::string_view request) noexcept
{
    if (request.size() < 2 || request.size() > maxBytes || request.front() != '{' ||
        request.back() != '}')
        return false;
    int quotes = 0;
    for (const char c : request)
    {
        const auto byte = static_cast<unsigned char>(c);
        if (byte <= ' ' || byte >= 0x7f || c == '%' || c == ',' || c == '\\')
            return false;
        quotes += c == '"' ? 1 : 0;
    }
    // Two quotes, the first right after the brace, and no commas leave room for one quoted key and
    // an unquoted value, as in {"focused":true}.
    if (quotes != 2 || request[1] != '"')
        return false;
    for (const std::string_view unwanted : {"optimizeHMD", "optimizeScreentop"})
        if (request.find(unwanted) != std::string_view::npos)
            return false;
    return true;
}

} // namespace Leap
