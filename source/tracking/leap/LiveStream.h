#pragma once

#include <boost/beast/core/buffered_read_stream.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/core/role.hpp>
#include <boost/beast/core/tcp_stream.hpp>
#include <boost/beast/websocket/stream.hpp>
#include <boost/beast/websocket/teardown.hpp>

#include <utility>

namespace Leap
{

/** The live source's WebSocket stream. Its reads go through a buffer of
    liveReadBufferBytes: one receive takes whatever the service has sent (a
    whole frame, often several), where the WebSocket layer alone would receive
    a frame's header and its payload in pieces of at most 1.5 kB, each piece a
    system call and a pass through the I/O loop. */
using LiveStream = boost::beast::websocket::stream<
    boost::beast::buffered_read_stream<boost::beast::tcp_stream, boost::beast::flat_buffer>>;

constexpr std::size_t liveReadBufferBytes = 64 * 1024;

} // namespace Leap

namespace boost::beast
{

// Closing a WebSocket tears down the layer below it; for the buffered layer that
// is the TCP stream it wraps (found by argument-dependent lookup).
template <class NextLayer, class DynamicBuffer>
void teardown(role_type role, buffered_read_stream<NextLayer, DynamicBuffer>& stream,
              error_code& ec)
{
    using websocket::teardown;
    teardown(role, stream.next_layer(), ec);
}

template <class NextLayer, class DynamicBuffer, class TeardownHandler>
void async_teardown(role_type role, buffered_read_stream<NextLayer, DynamicBuffer>& stream,
                    TeardownHandler&& handler)
{
    using websocket::async_teardown;
    async_teardown(role, stream.next_layer(), std::forward<TeardownHandler>(handler));
}

} // namespace boost::beast
