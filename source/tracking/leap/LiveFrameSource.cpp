/*
 * Runs a WebSocket client for the tracking service on the controller's thread. run() drives a
 * single-threaded io_context that connects, writes the opening requests, reads message pieces into
 * one buffer and passes each complete message to a LiveSession. On a failure it closes the socket
 * and schedules a reconnect after a backoff delay. A generation counter ties every asynchronous
 * handler to its connection, so handlers of a dropped connection do nothing. Other threads read
 * the status through atomics and a mutex-guarded failure record.
 */
#include "tracking/leap/LiveFrameSource.h"

#include "tracking/leap/LiveSession.h"
#include "tracking/leap/LiveStream.h"
#include "tracking/leap/RetryBackoff.h"
#include "tracking/leap/ServiceRequests.h"

#include <boost/asio/connect.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/websocket.hpp>

#include <atomic>
#include <mutex>

namespace Leap
{

namespace net = boost::asio;
namespace beast = boost::beast;
namespace websocket = beast::websocket;
using tcp = net::ip::tcp;

namespace
{
// A read returns at most 64 KiB, so a larger message arrives over several reads into the same
// buffer.
constexpr std::size_t readChunk = 64 * 1024;

// Steady-clock milliseconds, so the intervals status() compares do not jump when the wall clock is
// changed.
std::int64_t steadyNow() noexcept
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}
} // namespace

class LiveFrameSource::Impl
{
public:
    using Stream = LiveStream;

    explicit Impl(Options o)
        : options(std::move(o))
        , backoff(options.firstRetryMs, options.longestRetryMs)
    {
        // A bad address is recorded once here. run() then returns at once, and status() reports
        // noService with the parse error.
        addressValid = LiveAddress::parse(options.address, address, addressError);
    }

    // ---- any thread -------------------------------------------------------------

    void stop()
    {
        // The flag is set before the io_context stops, so that run(), retryLater() and the retry
        // handler all see it and start no further connection.
        stopRequested = true;
        ioc.stop();
    }

    void wake()
    {
        // Queued, never run inline: the caller may hold the controller's lock.
        ioc.get_executor().post(
            [this]
            {
                if (target != nullptr)
                    target->sourceWoken();
            },
            std::allocator<void>());
    }

    Options options;
    LiveAddress address;
    bool addressValid = false;
    std::string addressError;
    std::atomic<std::int64_t> connections{0};
    LiveSession session;

    // Starts from the last recorded failure and overrides it from live timing. A bad address gives
    // noService. Without an open connection the recorded failure stands.
    LiveStatus status() const
    {
        LiveStatus result;
        {
            std::lock_guard<std::mutex> l(statusLock);
            result.state = failure;
            result.detail = failureDetail;
            result.attempts = attempts;
        }
        result.address = options.address;
        result.dialect = session.getDialect();
        result.serviceVersion = session.getServiceVersion();
        result.frames = session.getFrameCount();
        result.skipped = session.getDroppedMessageCount();
        if (!addressValid)
        {
            result.state = LiveStatus::State::noService;
            result.detail = addressError;
            return result;
        }
        const std::int64_t since = openSince.load();
        if (since == 0)
            return result;
        // last is the latest of opening, last frame and last device event, so a fresh connection
        // gets the full noFramesAfterMs before it counts as silent.
        const std::int64_t last =
            std::max(std::max(since, lastFrameAt.load()), lastDeviceEventAt.load());
        // No streaming device takes precedence over silence. A frame from an earlier connection is
        // older than since, so the state stays connecting rather than streaming.
        if (!session.isDeviceStreaming())
            result.state = LiveStatus::State::noDevice;
        else if (steadyNow() - last >= LiveStatus::noFramesAfterMs)
            result.state = LiveStatus::State::noFrames;
        else
            result.state = lastFrameAt.load() >= since ? LiveStatus::State::streaming
                                                       : LiveStatus::State::connecting;
        return result;
    }

    // ---- the controller's thread --------------------------------------------------

    void run(FrameSink& sink)
    {
        if (!addressValid)
            return;
        // restart() clears the stopped state a previous run() left behind. The flag is checked
        // only after it, so a stop() that came before still ends run() here, and one that comes
        // later stops ioc.run().
        ioc.restart();
        if (stopRequested)
            return;
        target = &sink;
        session.setSink(&sink);
        connect();
        ioc.run();
        // Teardown runs after ioc.run() has returned. The sink is cleared last, so neither this
        // object nor the session keeps the caller's sink after run() returns.
        closeStream();
        openSince = 0;
        session.setConnected(false);
        session.setSink(nullptr);
        target = nullptr;
    }

private:
    void connect()
    {
        // The generation is raised first, so every handler still queued from an earlier attempt
        // sees a stale value and returns. The per-connection read state is reset, and the attempt
        // is counted under the lock that status() reads.
        ++generation;
        session.beginConnection();
        buffer.clear();
        discarding = false;
        messagesThisConnection = 0;
        {
            std::lock_guard<std::mutex> l(statusLock);
            ++attempts;
        }

        tcp::resolver::results_type endpoints;
        boost::system::error_code ec;
        // A numeric address skips the resolver and builds its single endpoint from the port.
        // parse() has already limited the port to 1 to 65535, so the cast to unsigned short keeps
        // the value.
        const auto ip = net::ip::make_address(address.host, ec);
        if (!ec)
        {
            endpoints = tcp::resolver::results_type::create(
                tcp::endpoint(ip, static_cast<unsigned short>(std::stoi(address.port))),
                address.host, address.port);
        }
        else
        {
            // A host name: the local resolver answers from the hosts file at once.
            tcp::resolver resolver(ioc);
            endpoints = resolver.resolve(address.host, address.port, ec);
            if (ec)
            {
                // A failed lookup counts as noService and schedules the next attempt without
                // creating a stream.
                setFailure(LiveStatus::State::noService, ec.message());
                return retryLater();
            }
        }

        // Each attempt makes a new stream. The handlers capture this shared pointer, so the stream
        // outlives closeStream() until its last queued handler has run.
        ws = std::make_shared<Stream>(ioc);
        ws->next_layer().capacity(liveReadBufferBytes);
        ws->next_layer().buffer().reserve(liveReadBufferBytes);
        ws->read_message_max(0); // the size cap is enforced per message below
        const int gen = generation;
        auto stream = ws;
        // The timeout is set on the TCP layer and cleared by expires_never() once connected, so it
        // bounds only the connect.
        beast::get_lowest_layer(*stream).expires_after(
            std::chrono::milliseconds(options.connectTimeoutMs));
        beast::get_lowest_layer(*stream).async_connect(
            endpoints, [this, gen, stream](boost::system::error_code error, const tcp::endpoint&)
            { connected(gen, stream, error); });
    }

    void connected(int gen, const std::shared_ptr<Stream>& stream, boost::system::error_code error)
    {
        // A connect that finishes after its connection was given up is ignored.
        if (gen != generation)
            return;
        if (error)
        {
            setFailure(LiveStatus::State::noService, error.message());
            return lost(gen);
        }
        beast::get_lowest_layer(*stream).expires_never();
        beast::get_lowest_layer(*stream).socket().set_option(tcp::no_delay(true), error);
        websocket::stream_base::timeout timeouts{};
        timeouts.handshake_timeout = std::chrono::milliseconds(options.connectTimeoutMs);
        // Without an idle timeout or pings, a quiet service is never dropped by the stream.
        // Silence shows up only in status() as noFrames.
        timeouts.idle_timeout = websocket::stream_base::none();
        timeouts.keep_alive_pings = false;
        stream->set_option(timeouts);
        stream->async_handshake(address.hostHeader(), address.target,
                                [this, gen, stream](boost::system::error_code e)
                                {
                                    if (gen != generation)
                                        return;
                                    if (e)
                                    {
                                        // A TCP connection whose handshake fails is reported as
                                        // refused, distinct from noService for a failed connect.
                                        setFailure(LiveStatus::State::refused, e.message());
                                        return lost(gen);
                                    }
                                    ++connections;
                                    // openSince marks the connection as open for status().
                                    openSince = steadyNow();
                                    stream->text(true);
                                    // The requests are written in sequence while reading starts at
                                    // once, so messages that arrive before the last request is
                                    // written are still read.
                                    sendRequest(gen, stream, 0);
                                    readNext(gen, stream);
                                });
    }

    // Writes ServiceRequests::opening one entry at a time, each started from the previous write's
    // handler, so at most one write is outstanding. An entry that fails isSafe() is skipped and
    // the next one is tried.
    void sendRequest(int gen, const std::shared_ptr<Stream>& stream, std::size_t index)
    {
        if (index >= ServiceRequests::opening.size())
            return;
        const std::string_view request = ServiceRequests::opening[index];
        if (!ServiceRequests::isSafe(request))
            return sendRequest(gen, stream, index + 1);
        stream->async_write(net::buffer(request.data(), request.size()),
                            [this, gen, stream, index](boost::system::error_code e, std::size_t)
                            {
                                if (gen != generation)
                                    return;
                                // A failed write drops the connection without recording a failure,
                                // so status() keeps the previous one.
                                if (e)
                                    return lost(gen);
                                sendRequest(gen, stream, index + 1);
                            });
    }

    void readNext(int gen, const std::shared_ptr<Stream>& stream)
    {
        // Reads up to readChunk bytes at a time into the shared buffer. received() then checks
        // whether the message is complete before the next read is issued.
        stream->async_read_some(buffer, readChunk,
                                [this, gen, stream](boost::system::error_code e, std::size_t)
                                {
                                    if (gen != generation)
                                        return;
                                    if (e)
                                    {
                                        // A read error before any complete message marks the
                                        // connection closedAtOnce. After at least one message, the
                                        // state falls back to connecting while the retry waits.
                                        if (messagesThisConnection == 0)
                                            setFailure(LiveStatus::State::closedAtOnce,
                                                       e.message());
                                        else
                                            setFailure(LiveStatus::State::connecting, e.message());
                                        return lost(gen);
                                    }
                                    received(*stream);
                                    readNext(gen, stream);
                                });
    }

    void received(Stream& stream)
    {
        // Oversize is judged on the accumulated buffer. With a 100 KiB limit and a 200 KiB message
        // arriving in full 64 KiB reads, the buffer passes the limit at 128 KiB and is cleared.
        // Later pieces are cleared too, and at the message's end it is counted once as dropped
        // instead of parsed.
        if (!discarding && buffer.size() > options.maxMessageBytes)
            discarding = true;
        if (discarding)
            buffer.clear();
        if (!stream.is_message_done())
            return;
        if (discarding)
        {
            session.countDroppedMessage();
            discarding = false;
        }
        else
        {
            const auto data = buffer.cdata();
            // Progress is found by comparing the session's counters before and after handling. A
            // message that yields a frame resets the backoff and stamps lastFrameAt; one that
            // changes device state stamps lastDeviceEventAt.
            const auto framesBefore = session.getFrameCount();
            const auto devicesBefore = session.getDeviceEventCount();
            session.handleMessage({static_cast<const char*>(data.data()), data.size()});
            if (session.getFrameCount() != framesBefore)
            {
                lastFrameAt = steadyNow();
                backoff.reset(); // a working connection: after it, try again soon
            }
            if (session.getDeviceEventCount() != devicesBefore)
                lastDeviceEventAt = steadyNow(); // a device that starts gets its time too
        }
        // Dropped messages count as well, so closedAtOnce is reported only when nothing complete
        // arrived.
        ++messagesThisConnection;
        buffer.clear();
    }

    // Only the first failure of a connection acts. It raises the generation so the other pending
    // handler, a read when a write failed or the reverse, returns without calling lost again. Then
    // the socket is closed and exactly one retry is scheduled.
    void lost(int gen)
    {
        if (gen != generation)
            return;
        ++generation; // handlers of this connection still queued are ignored
        closeStream();
        openSince = 0;
        session.setConnected(false);
        retryLater();
    }

    void setFailure(LiveStatus::State state, std::string detail)
    {
        std::lock_guard<std::mutex> l(statusLock);
        failure = state;
        failureDetail = std::move(detail);
    }

    void retryLater()
    {
        // After stop() no timer is armed.
        if (stopRequested)
            return;
        retryTimer.expires_after(std::chrono::milliseconds(backoff.next()));
        retryTimer.async_wait(
            [this](boost::system::error_code e)
            {
                // A cancelled wait arrives with an error set and does not reconnect.
                if (!e && !stopRequested)
                    connect();
            });
    }

    // Shuts down and closes the socket directly, without a WebSocket close handshake, and ignores
    // errors. reset() drops only this pointer; queued handlers still hold their copies.
    void closeStream()
    {
        if (ws == nullptr)
            return;
        boost::system::error_code ignore;
        beast::get_lowest_layer(*ws).socket().shutdown(tcp::socket::shutdown_both, ignore);
        beast::get_lowest_layer(*ws).socket().close(ignore);
        ws.reset();
    }

    // Atomic because stop() sets it from any thread while the run() thread reads it.
    std::atomic<bool> stopRequested{false};

    // Declared before everything that uses it, so destroyed last.
    net::io_context ioc{1};
    net::steady_timer retryTimer{ioc};
    FrameSink* target = nullptr; // the run() thread only
    std::shared_ptr<Stream> ws;
    beast::flat_buffer buffer;
    bool discarding = false;
    // Raised on each attempt and each loss. Every handler compares the value it captured against
    // it.
    int generation = 0;
    RetryBackoff backoff;
    std::int64_t messagesThisConnection = 0;

    // The connection's state for getStatus(): steady milliseconds, 0 for never.
    std::atomic<std::int64_t> openSince{0}, lastFrameAt{0}, lastDeviceEventAt{0};
    // Guards failure, failureDetail and attempts, which the run() thread writes and status() reads
    // from any thread.
    mutable std::mutex statusLock;
    LiveStatus::State failure = LiveStatus::State::connecting;
    std::string failureDetail;
    std::int64_t attempts = 0;
};

LiveFrameSource::LiveFrameSource(Options options)
    : impl(std::make_shared<Impl>(std::move(options)))
{
}

LiveFrameSource::~LiveFrameSource() = default;

bool LiveFrameSource::isAddressValid() const noexcept
{
    return impl->addressValid;
}

const std::string& LiveFrameSource::getAddressError() const noexcept
{
    return impl->addressError;
}

void LiveFrameSource::run(FrameSink& sink)
{
    impl->run(sink);
}

void LiveFrameSource::stop()
{
    impl->stop();
}

void LiveFrameSource::wake()
{
    impl->wake();
}

std::int64_t LiveFrameSource::getConnectionCount() const noexcept
{
    return impl->connections.load();
}

std::int64_t LiveFrameSource::getFrameCount() const noexcept
{
    return impl->session.getFrameCount();
}

std::int64_t LiveFrameSource::getDroppedMessageCount() const noexcept
{
    return impl->session.getDroppedMessageCount();
}

std::int64_t LiveFrameSource::getIgnoredFrameCount() const noexcept
{
    return impl->session.getIgnoredFrameCount();
}

std::string LiveFrameSource::getServiceVersion() const
{
    return impl->session.getServiceVersion();
}

ServiceDialect LiveFrameSource::getDialect() const noexcept
{
    return impl->session.getDialect();
}

LiveStatus LiveFrameSource::getStatus() const
{
    return impl->status();
}

std::function<LiveStatus()> LiveFrameSource::statusReader() const
{
    // The function holds only a weak pointer, so a reader kept after the source is destroyed
    // returns a default LiveStatus instead of touching freed state.
    return [weak = std::weak_ptr<Impl>(impl)]
    {
        if (const auto source = weak.lock())
            return source->status();
        return LiveStatus{};
    };
}

} // namespace Leap
