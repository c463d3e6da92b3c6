#pragma once

#include <cstddef>
#include <string>

namespace korvana
{

/** Gathers one request of the instance channel from the bytes of a connection as
    they arrive: the greeting line, then the request itself, complete once the
    client has closed its side. It refuses as soon as the bytes cannot become a
    request (a wrong greeting, too many bytes), so that the channel can drop such a
    connection at once. It knows nothing of the kinds of request: the channel reads
    those from getRequest. */
class InstanceRequestReader
{
public:
    static constexpr const char* greeting = "korvana-instance-1\n";
    /** Greeting included. */
    static constexpr std::size_t maxRequestBytes = 16384;

    enum class State
    {
        reading,
        complete,
        refused
    };

    /** Takes the next bytes of the connection. */
    State add(const char* data, std::size_t size);

    /** The client closed its side: the request is complete, or refused when the
        greeting never came in full. */
    State finish();

    State getState() const noexcept { return state; }

    /** What follows the greeting line; meaningful once complete. */
    std::string getRequest() const;

private:
    std::string text;
    State state = State::reading;
};

} // namespace korvana
