#include "tracking/leap/LiveFrameSource.h"

#include "tracking/leap/LiveSession.h"

#include <boost/asio/connect.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/websocket.hpp>

#include <atomic>
#include <cstring>
#include <iterator>

namespace Leap
{

namespace net = boost::asio;
namespace beast = boost::beast;
namespace websocket = beast::websocket;
using tcp = net::ip::tcp;

namespace
{
/** What the source asks of the service after connecting, byte for byte. */
const char* const openingRequests[] = {R"({"background":true})", R"({"focused":true})",
                                       R"({"enableGestures":true})"};

constexpr std::size_t readChunk = 64 * 1024;
} // namespace

class LiveFrameSource::Impl
{
public:
    using Stream = websocket::stream<beast::tcp_stream>;

    explicit Impl(Options o)
        : options(std::move(o))
        , session(options.config)
    {
        addressValid = LiveAddress::parse(options.address, address, addressError);
    }

    // ---- any thread -------------------------------------------------------------

    void stop()
    {
        stopRequested = true;
        ioc.stop();
    }

    Options options;
    LiveAddress address;
    bool addressValid = false;
    std::string addressError;
    std::atomic<std::int64_t> connections{0};
    LiveSession session;

    // ---- the controller's thread --------------------------------------------------

    void run(FrameSink& target)
    {
        if (!addressValid)
            return;
        ioc.restart();
        if (stopRequested)
            return;
        session.setSink(&target);
        connect();
        ioc.run();
        closeStream();
        session.setConnected(false);
        session.setSink(nullptr);
    }

private:
    void connect()
    {
        ++generation;
        session.beginConnection();
        buffer.clear();
        discarding = false;

        tcp::resolver::results_type endpoints;
        boost::system::error_code ec;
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
                return retryLater();
        }

        ws = std::make_shared<Stream>(ioc);
        ws->read_message_max(0); // the size cap is enforced per message below
        const int gen = generation;
        auto stream = ws;
        beast::get_lowest_layer(*stream).expires_after(
            std::chrono::milliseconds(options.connectTimeoutMs));
        beast::get_lowest_layer(*stream).async_connect(
            endpoints, [this, gen, stream](boost::system::error_code error, const tcp::endpoint&)
            { connected(gen, stream, error); });
    }

    void connected(int gen, const std::shared_ptr<Stream>& stream, boost::system::error_code error)
    {
        if (gen != generation)
            return;
        if (error)
            return lost(gen);
        beast::get_lowest_layer(*stream).expires_never();
        beast::get_lowest_layer(*stream).socket().set_option(tcp::no_delay(true), error);
        websocket::stream_base::timeout timeouts{};
        timeouts.handshake_timeout = std::chrono::milliseconds(options.connectTimeoutMs);
        timeouts.idle_timeout = websocket::stream_base::none();
        timeouts.keep_alive_pings = false;
        stream->set_option(timeouts);
        stream->async_handshake(address.hostHeader(), address.target,
                                [this, gen, stream](boost::system::error_code e)
                                {
                                    if (gen != generation)
                                        return;
                                    if (e)
                                        return lost(gen);
                                    ++connections;
                                    stream->text(true);
                                    sendRequest(gen, stream, 0);
                                    readNext(gen, stream);
                                });
    }

    void sendRequest(int gen, const std::shared_ptr<Stream>& stream, std::size_t index)
    {
        if (index >= std::size(openingRequests))
            return;
        const char* request = openingRequests[index];
        stream->async_write(net::buffer(request, std::strlen(request)),
                            [this, gen, stream, index](boost::system::error_code e, std::size_t)
                            {
                                if (gen != generation)
                                    return;
                                if (e)
                                    return lost(gen);
                                sendRequest(gen, stream, index + 1);
                            });
    }

    void readNext(int gen, const std::shared_ptr<Stream>& stream)
    {
        stream->async_read_some(buffer, readChunk,
                                [this, gen, stream](boost::system::error_code e, std::size_t)
                                {
                                    if (gen != generation)
                                        return;
                                    if (e)
                                        return lost(gen);
                                    received(*stream);
                                    readNext(gen, stream);
                                });
    }

    void received(Stream& stream)
    {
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
            session.handleMessage({static_cast<const char*>(data.data()), data.size()});
        }
        buffer.clear();
    }

    void lost(int gen)
    {
        if (gen != generation)
            return;
        ++generation; // handlers of this connection still queued are ignored
        closeStream();
        session.setConnected(false);
        retryLater();
    }

    void retryLater()
    {
        if (stopRequested)
            return;
        retryTimer.expires_after(std::chrono::milliseconds(options.reconnectIntervalMs));
        retryTimer.async_wait(
            [this](boost::system::error_code e)
            {
                if (!e && !stopRequested)
                    connect();
            });
    }

    void closeStream()
    {
        if (ws == nullptr)
            return;
        boost::system::error_code ignore;
        beast::get_lowest_layer(*ws).socket().shutdown(tcp::socket::shutdown_both, ignore);
        beast::get_lowest_layer(*ws).socket().close(ignore);
        ws.reset();
    }

    std::atomic<bool> stopRequested{false};

    // Declared before everything that uses it, so destroyed last.
    net::io_context ioc{1};
    net::steady_timer retryTimer{ioc};
    std::shared_ptr<Stream> ws;
    beast::flat_buffer buffer;
    bool discarding = false;
    int generation = 0;
};

LiveFrameSource::LiveFrameSource(Options options)
    : impl(std::make_unique<Impl>(std::move(options)))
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

} // namespace Leap
