// Feeds arbitrary bytes to the instance channel's request reader the way a client
// may send them, in pieces of any size, and reads the request as the channel does.
// The first byte of the input gives the piece size.

#include "app/InstanceChannel.h"
#include "app/InstanceRequestReader.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    const std::size_t piece = std::size_t(data[0]) + 1;
    const auto* bytes = reinterpret_cast<const char*>(data + 1);
    const std::size_t length = size - 1;

    korvana::InstanceRequestReader reader;
    auto state = korvana::InstanceRequestReader::State::reading;
    for (std::size_t at = 0; at < length && state == korvana::InstanceRequestReader::State::reading;
         at += piece)
        state = reader.add(bytes + at, std::min(piece, length - at));
    state = reader.finish();

    if (state != korvana::InstanceRequestReader::State::complete)
        return 0;

    // A complete request is exactly what followed the greeting, within the limit.
    const std::size_t greeting = std::strlen(korvana::InstanceRequestReader::greeting);
    const auto request = reader.getRequest();
    if (length > korvana::InstanceRequestReader::maxRequestBytes || length < greeting ||
        std::memcmp(bytes, korvana::InstanceRequestReader::greeting, greeting) != 0 ||
        request != std::string(bytes + greeting, length - greeting))
        __builtin_trap();

    juce::String path;
    if (korvana::InstanceChannel::parseRequest(request, path) && request != "show" &&
        path.isEmpty())
        __builtin_trap();
    return 0;
}
