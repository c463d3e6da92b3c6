#include "LoopbackTrackingServer.h"

#include "tracking/leap/Elapsed.h"
#include "tracking/leap/FrameTime.h"

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/websocket.hpp>
#include <juce_core/juce_core.h>
#include <simdjson.h>

#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

// Asio's post() declares its overloads with a literal 0 as a null default argument,
// which the warning flags report at every call.
#pragma GCC diagnostic ignored "-Wzero-as-null-pointer-constant"

namespace korvana
{

namespace net = boost::asio;
namespace beast = boost::beast;
namespace websocket = beast::websocket;
using tcp = net::ip::tcp;

//==============================================================================
std::vector<LoopbackTrackingServer::RecordedFrame>
LoopbackTrackingServer::loadRecording(const std::string& path, bool withoutGestures)
{
    std::vector<RecordedFrame> result;
    simdjson::dom::parser parser;
    simdjson::dom::element root;
    // A file that cannot be loaded or parsed gives an empty list.
    if (parser.load(path).get(root) != simdjson::SUCCESS)
        return result;
    double format = 0.0;
    // A missing formatVersion is taken as the older layout and accepted; 2 or more gives an empty
    // list.
    if (root["metadata"]["formatVersion"].get_double().get(format) == simdjson::SUCCESS &&
        format >= 2.0)
        return result; // the packed layout is not what the service sends
    simdjson::dom::array frames;
    if (root["frames"].get_array().get(frames) != simdjson::SUCCESS)
        return result;
    for (auto frame : frames)
    {
        simdjson::dom::object object;
        // Entries of the frames array that are not objects are skipped.
        if (frame.get_object().get(object) != simdjson::SUCCESS)
            continue;
        RecordedFrame recorded;
        double timestamp = 0.0;
        // A timestamp that is missing, negative or beyond FrameTime::maxValue leaves
        // RecordedFrame's default in place.
        if (object["timestamp"].get_double().get(timestamp) == simdjson::SUCCESS &&
            timestamp >= 0.0 && timestamp <= static_cast<double>(Leap::FrameTime::maxValue))
            recorded.timestamp = static_cast<std::int64_t>(timestamp);
        if (!withoutGestures)
        {
            recorded.json = simdjson::minify(frame);
        }
        else
        {
            // The object is rebuilt field by field in the recorded order, leaving out the gestures
            // key; the first flag puts commas only between kept fields.
            recorded.json = "{";
            bool first = true;
            for (auto field : object)
            {
                if (field.key == "gestures")
                    continue;
                if (!first)
                    recorded.json += ",";
                first = false;
                recorded.json +=
                    "\"" + std::string(field.key) + "\":" + simdjson::minify(field.value);
            }
            recorded.json += "}";
        }
        result.push_back(std::move(recorded));
    }
    return result;
}

std::string LoopbackTrackingServer::serviceVersion()
{
    return "2.3.1+33747";
}

std::string LoopbackTrackingServer::versionMessage()
{
    return R"({"serviceVersion":")" + serviceVersion() + R"(","version":6})";
}

std::string LoopbackTrackingServer::deviceEvent(bool attached, bool streaming, int id)
{
    // The id goes out as a JSON string, e.g. id 3 gives "id":"3", while attached and streaming are
    // JSON booleans.
    return std::string(R"({"event":{"type":"deviceEvent","state":{"attached":)") +
           (attached ? "true" : "false") + R"(,"streaming":)" + (streaming ? "true" : "false") +
           R"(,"id":")" + std::to_string(id) + R"(","type":"Peripheral"}}})";
}

//==============================================================================
class LoopbackTrackingServer::Impl
{
public:
    using Stream = websocket::stream<tcp::socket>;

    // One queued action. Its delay is waited from the moment pump reaches it, that is after the
    // previous item finished, so delays add up in sequence. A nonzero connection makes it stale
    // once another client has been accepted.
    struct Item
    {
        enum class Kind
        {
            message,
            drop,
            restart
        };
        Kind kind = Kind::message;
        std::string text;
        std::chrono::microseconds delay{0};
        int connection = 0; // 0: any client
    };

    explicit Impl(int wantedPort)
    {
        // Listening comes before the thread starts, so the port is known as soon as the
        // constructor returns; it stays 0 if binding failed.
        listen(wantedPort);
        thread = std::thread(
            [this]
            {
                juce::Thread::setCurrentThreadName("Loopback service");
                // The work guard keeps run() from returning while the outbox is idle; only
                // ioc.stop() in the destructor ends it.
                ioc.run();
            });
    }

    ~Impl()
    {
        // Shutdown is posted so that client, acceptor and timer are touched only on their own
        // thread; join then waits until the loop has stopped.
        net::post(ioc,
                  [this]
                  {
                      closeClient();
                      boost::system::error_code ignore;
                      acceptor.close(ignore);
                      timer.cancel();
                      work.reset();
                      ioc.stop(); // reads still waiting for their clients are abandoned
                  });
        thread.join();
    }

    void enqueue(Item item)
    {
        {
            std::lock_guard<std::mutex> l(lock);
            // pending grows on the caller's thread before the post, so a waitUntilSent right after
            // send cannot see 0 while the item is still in flight.
            ++pending;
        }
        net::post(ioc,
                  [this, item = std::move(item)]() mutable
                  {
                      outbox.push_back(std::move(item));
                      pump();
                  });
    }

    template <typename Predicate>
    bool waitFor(int timeoutMs, Predicate predicate)
    {
        // The predicate is checked under lock before any wait and after each notification; the
        // result is false if it still fails at the timeout.
        std::unique_lock<std::mutex> l(lock);
        return changed.wait_for(l, std::chrono::milliseconds(timeoutMs), predicate);
    }

    // Read from other threads; 0 until listen succeeds.
    std::atomic<int> port{0};
    mutable std::mutex lock;
    std::condition_variable changed;
    // Items enqueued but not yet performed or discarded; waitUntilSent waits for it to reach 0.
    int pending = 0;
    // Count of served clients accepted so far; it never goes down, and Item::connection is
    // compared with it.
    int connections = 0;
    std::vector<std::string> received;
    std::function<void(const std::string&)> observer;
    std::function<void(std::string&)> transform;
    std::function<void(const std::string&)> receiveObserver;
    std::string servedPath;
    int wrongPaths = 0;
    // 0 turns the limit off; otherwise a received message of at least this many bytes triggers
    // crash().
    std::size_t messageLimit = 0;
    std::atomic<bool> crashed{false};
    std::atomic<bool> clientConnected{false};

    // Empties the outbox on the io thread, keeping only a message whose write is already in
    // flight, and takes the dropped items off pending.
    void discard()
    {
        net::post(ioc,
                  [this]
                  {
                      // A message being written stays; one waiting for its
                      // delay goes with the rest.
                      const std::size_t keep = writing ? 1 : 0;
                      // A timer wait is cancelled only when no write is under way; busy is then
                      // cleared so the next enqueue can start pump again.
                      if (busy && !writing)
                      {
                          timer.cancel();
                          ++timerGeneration; // a wait already over must not act either
                          busy = false;
                      }
                      int dropped = 0;
                      // Items are popped from the back, so when keep is 1 the front item being
                      // written survives.
                      while (outbox.size() > keep)
                      {
                          outbox.pop_back();
                          ++dropped;
                      }
                      {
                          std::lock_guard<std::mutex> l(lock);
                          pending -= dropped;
                      }
                      changed.notify_all();
                  });
    }

private:
    void listen(int wantedPort)
    {
        // Binds to loopback only. A wanted port of 0 lets the system choose, and the chosen port
        // is read back below. On any error the port is left as it was and no accept is started.
        const tcp::endpoint endpoint(net::ip::make_address("127.0.0.1"),
                                     static_cast<unsigned short>(wantedPort));
        boost::system::error_code e;
        acceptor.open(endpoint.protocol(), e);
        if (!e)
            acceptor.set_option(net::socket_base::reuse_address(true), e);
        if (!e)
            acceptor.bind(endpoint, e);
        if (!e)
            acceptor.listen(net::socket_base::max_listen_connections, e);
        if (e)
            return;
        port = acceptor.local_endpoint(e).port();
        accept();
    }

    void accept()
    {
        // The handler compares its generation with the current one, so an accept that completes
        // after crash() or a restart closed this acceptor does nothing.
        const int gen = acceptorGeneration;
        acceptor.async_accept(
            [this, gen](boost::system::error_code e, tcp::socket socket)
            {
                if (e || gen != acceptorGeneration)
                    return;
                boost::system::error_code ignore;
                socket.set_option(tcp::no_delay(true), ignore); // each frame goes out at once
                // Shared pointers keep the stream, buffer and request alive until the asynchronous
                // read finishes.
                auto stream = std::make_shared<Stream>(std::move(socket));
                auto buffer = std::make_shared<beast::flat_buffer>();
                auto request = std::make_shared<beast::http::request<beast::http::string_body>>();
                // The plain HTTP request is read first so its target can be checked before the
                // WebSocket handshake.
                beast::http::async_read(stream->next_layer(), *buffer, *request,
                                        [this, stream, buffer,
                                         request](boost::system::error_code readError, std::size_t)
                                        {
                                            if (!readError)
                                                upgrade(stream, *request);
                                        });
                // The next accept starts at once, so several handshakes can be under way together.
                accept();
            });
    }

    bool isServedPath(beast::string_view target) const
    {
        std::string path;
        {
            std::lock_guard<std::mutex> l(lock);
            path = servedPath;
        }
        // An empty served path accepts any target.
        if (path.empty())
            return true;
        // Any query string is ignored: with served path "/v6.json", a target of "/v6.json?x=1"
        // matches.
        const auto query = target.find('?');
        const auto asked = query == beast::string_view::npos ? target : target.substr(0, query);
        return asked == path;
    }

    void upgrade(const std::shared_ptr<Stream>& stream,
                 const beast::http::request<beast::http::string_body>& request)
    {
        // After a crash, requests already read are not upgraded.
        if (crashed)
            return;
        const bool served = isServedPath(request.target());
        stream->async_accept(request,
                             [this, stream, served](boost::system::error_code handshakeError)
                             {
                                 if (handshakeError)
                                     return;
                                 if (!served)
                                 {
                                     // Upgraded, then dropped without a word.
                                     boost::system::error_code ignore;
                                     stream->next_layer().shutdown(tcp::socket::shutdown_both,
                                                                   ignore);
                                     stream->next_layer().close(ignore);
                                     {
                                         std::lock_guard<std::mutex> l(lock);
                                         ++wrongPaths;
                                     }
                                     changed.notify_all();
                                     return;
                                 }
                                 // A new served client replaces the current one, whose sending
                                 // side is shut.
                                 closeClient();
                                 client = stream;
                                 clientConnected = true;
                                 client->text(true);
                                 // Each frame in one WebSocket frame and one write, as
                                 // the services send them (split in 4 kB pieces, a
                                 // frame would reach the client as several segments).
                                 client->auto_fragment(false);
                                 {
                                     std::lock_guard<std::mutex> l(lock);
                                     ++connections;
                                 }
                                 changed.notify_all();
                                 // Reading starts at once so client messages are recorded, and
                                 // pump sends whatever was waiting for a client.
                                 readFrom(stream);
                                 pump();
                             });
    }

    void readFrom(const std::shared_ptr<Stream>& stream)
    {
        auto buffer = std::make_shared<beast::flat_buffer>();
        stream->async_read(*buffer,
                           [this, stream, buffer](boost::system::error_code e, std::size_t)
                           {
                               if (e)
                               {
                                   // Only the current client is cleared; the read of a replaced
                                   // stream may end later and must not drop its successor.
                                   if (client == stream)
                                   {
                                       client.reset();
                                       clientConnected = false;
                                   }
                                   return;
                               }
                               auto text = beast::buffers_to_string(buffer->data());
                               std::function<void(const std::string&)> onReceive;
                               std::size_t limit = 0;
                               {
                                   std::lock_guard<std::mutex> l(lock);
                                   // The text is recorded and the observer called before the limit
                                   // check, so the message that triggers a crash still appears in
                                   // received.
                                   received.push_back(text);
                                   onReceive = receiveObserver;
                                   limit = messageLimit;
                               }
                               changed.notify_all();
                               if (onReceive)
                                   onReceive(text);
                               if (limit > 0 && text.size() >= limit)
                                   return crash();
                               readFrom(stream);
                           });
    }

    /** Everything goes at once, as when the service's process ends. */
    void crash()
    {
        // Unlike closeClient, both directions are shut and the socket closed. The acceptor closes
        // and its generation moves on, so no further client is taken, and crashed stops any
        // upgrade still pending.
        crashed = true;
        if (client != nullptr)
        {
            boost::system::error_code ignore;
            client->next_layer().shutdown(tcp::socket::shutdown_both, ignore);
            client->next_layer().close(ignore);
            client.reset();
            clientConnected = false;
        }
        ++acceptorGeneration;
        boost::system::error_code ignore;
        acceptor.close(ignore);
        changed.notify_all();
    }

    void closeClient()
    {
        if (client == nullptr)
            return;
        // Only the sending side is shut: closing a socket with unread data would
        // reset the connection and the client would lose the messages still in
        // flight. The pending read ends once the client has closed its side.
        boost::system::error_code ignore;
        client->next_layer().shutdown(tcp::socket::shutdown_send, ignore);
        client.reset();
        clientConnected = false;
    }

    bool isStale(const Item& item)
    {
        // Connection 0 is never stale. An item for connection 1 becomes stale once a second client
        // is accepted and connections is 2.
        if (item.connection == 0)
            return false;
        std::lock_guard<std::mutex> l(lock);
        return item.connection != connections;
    }

    /** Drops the messages meant for a client that has been replaced. */
    void dropStale()
    {
        // Only stale items at the front go; a stale item behind a live one waits until it reaches
        // the front.
        int dropped = 0;
        while (!outbox.empty() && isStale(outbox.front()))
        {
            outbox.pop_front();
            ++dropped;
        }
        if (dropped == 0)
            return;
        {
            std::lock_guard<std::mutex> l(lock);
            pending -= dropped;
        }
        changed.notify_all();
    }

    void pump()
    {
        // Only one item is in progress at a time; done() calls pump again when it finishes.
        if (busy)
            return;
        dropStale();
        if (outbox.empty())
            return;
        // Messages wait for a client, while drop and restart items go ahead without one.
        if (outbox.front().kind == Item::Kind::message && client == nullptr)
            return; // waits for the next client
        busy = true;
        const auto delay = outbox.front().delay;
        // A zero or negative delay performs the item in this call, with no timer.
        if (delay.count() <= 0)
            return perform();
        // A wait that was over when it was cancelled still completes without an
        // error: only the wait of this generation may perform.
        const int generation = ++timerGeneration;
        timer.expires_after(delay);
        timer.async_wait(
            [this, generation](boost::system::error_code e)
            {
                if (e != net::error::operation_aborted && generation == timerGeneration)
                    perform();
            });
    }

    // Called with busy set and the front item due. A message ends in the write handler; the other
    // kinds, and a message that went stale, finish through done() here.
    void perform()
    {
        Item& item = outbox.front();
        switch (item.kind)
        {
        case Item::Kind::message:
            if (isStale(item))
                break; // its client went while it waited for its time
            if (client == nullptr)
            {
                busy = false;
                return; // lost meanwhile: waits for the next client
            }
            // The observer sees the text before the transform changes it; the client receives the
            // transformed text.
            if (observer)
                observer(item.text);
            if (transform)
                transform(item.text);
            writing = true;
            // item.text stays at the front of the outbox until done() pops it, so the buffer
            // remains valid for the whole write.
            client->async_write(net::buffer(item.text),
                                [this](boost::system::error_code, std::size_t)
                                {
                                    // Write errors are ignored: the item is popped and counted as
                                    // sent either way.
                                    writing = false;
                                    done();
                                });
            return;
        case Item::Kind::drop:
            // Shuts the client's sending side; messages queued after this wait for the next
            // client.
            closeClient();
            break;
        case Item::Kind::restart:
        {
            closeClient();
            boost::system::error_code ignore;
            ++acceptorGeneration;
            acceptor.close(ignore);
            // Reopens on the port in use, so clients can reconnect to the same address once it is
            // free again.
            listen(port);
            break;
        }
        }
        done();
    }

    void done()
    {
        // Pops the finished item, clears busy, lowers pending for the waiters, and starts the next
        // item.
        outbox.pop_front();
        busy = false;
        {
            std::lock_guard<std::mutex> l(lock);
            --pending;
        }
        changed.notify_all();
        pump();
    }

    // A concurrency hint of 1 matches the single thread that runs this context.
    net::io_context ioc{1};
    net::executor_work_guard<net::io_context::executor_type> work{ioc.get_executor()};
    tcp::acceptor acceptor{ioc};
    net::steady_timer timer{ioc};
    std::shared_ptr<Stream> client;
    std::deque<Item> outbox;
    // busy: the front item is waiting for its delay or being performed; writing: its write is in
    // flight.
    bool busy = false, writing = false;
    // Bumped on crash and restart so accept handlers of the old acceptor do nothing.
    int acceptorGeneration = 0;
    // Bumped on every wait and on discard so that only the latest wait may perform.
    int timerGeneration = 0;
    std::thread thread;
};

//==============================================================================
LoopbackTrackingServer::LoopbackTrackingServer(int port)
    : impl(std::make_unique<Impl>(port))
{
}

bool LoopbackTrackingServer::isListening() const
{
    // The port becomes nonzero only after the first listen succeeds.
    return impl->port != 0;
}

void LoopbackTrackingServer::discardQueued()
{
    impl->discard();
}

bool LoopbackTrackingServer::hasClient() const
{
    return impl->clientConnected;
}

int LoopbackTrackingServer::getQueuedCount() const
{
    std::lock_guard<std::mutex> l(impl->lock);
    return impl->pending;
}

LoopbackTrackingServer::~LoopbackTrackingServer() = default;

std::string LoopbackTrackingServer::getAddress() const
{
    // The path /v6.json is always given, whatever setServedPath set.
    return "ws://127.0.0.1:" + std::to_string(impl->port) + "/v6.json";
}

int LoopbackTrackingServer::getPort() const
{
    return impl->port;
}

void LoopbackTrackingServer::send(std::string message, std::chrono::microseconds delay,
                                  int forConnection)
{
    impl->enqueue({Impl::Item::Kind::message, std::move(message), delay, forConnection});
}

void LoopbackTrackingServer::sendFrames(const std::vector<RecordedFrame>& frames, bool recordedPace,
                                        int forConnection)
{
    // previous starts at the first frame's timestamp, so the first gap is measured from that frame
    // to itself; each later gap is the elapsed time from the frame before.
    std::int64_t previous = frames.empty() ? 0 : frames.front().timestamp;
    for (const auto& frame : frames)
    {
        const auto gap = recordedPace ? Leap::elapsed(previous, frame.timestamp) : 0;
        previous = frame.timestamp;
        send(frame.json, std::chrono::microseconds(gap), forConnection);
    }
}

void LoopbackTrackingServer::dropConnection()
{
    // Drop and restart carry connection 0, so they apply whichever client is current.
    impl->enqueue({Impl::Item::Kind::drop, {}, {}});
}

void LoopbackTrackingServer::restart()
{
    impl->enqueue({Impl::Item::Kind::restart, {}, {}});
}

bool LoopbackTrackingServer::waitUntilSent(int timeoutMs)
{
    // True once every enqueued item has been performed or discarded, not when the client has read
    // them.
    return impl->waitFor(timeoutMs, [this] { return impl->pending == 0; });
}

bool LoopbackTrackingServer::waitForConnections(int count, int timeoutMs)
{
    // connections only grows, so this counts clients accepted since the start, not those still
    // open.
    return impl->waitFor(timeoutMs, [this, count] { return impl->connections >= count; });
}

int LoopbackTrackingServer::getConnectionCount() const
{
    std::lock_guard<std::mutex> l(impl->lock);
    return impl->connections;
}

bool LoopbackTrackingServer::waitForReceived(std::size_t count, int timeoutMs)
{
    // received is never cleared, so the count covers every message from every client.
    return impl->waitFor(timeoutMs, [this, count] { return impl->received.size() >= count; });
}

std::vector<std::string> LoopbackTrackingServer::getReceived() const
{
    std::lock_guard<std::mutex> l(impl->lock);
    return impl->received;
}

void LoopbackTrackingServer::setWriteObserver(std::function<void(const std::string&)> observer)
{
    std::lock_guard<std::mutex> l(impl->lock);
    impl->observer = std::move(observer);
}

void LoopbackTrackingServer::setWriteTransform(std::function<void(std::string&)> transform)
{
    std::lock_guard<std::mutex> l(impl->lock);
    impl->transform = std::move(transform);
}

void LoopbackTrackingServer::setReceiveObserver(std::function<void(const std::string&)> observer)
{
    std::lock_guard<std::mutex> l(impl->lock);
    impl->receiveObserver = std::move(observer);
}

void LoopbackTrackingServer::setServedPath(std::string path)
{
    std::lock_guard<std::mutex> l(impl->lock);
    impl->servedPath = std::move(path);
}

int LoopbackTrackingServer::getWrongPathCount() const
{
    std::lock_guard<std::mutex> l(impl->lock);
    return impl->wrongPaths;
}

void LoopbackTrackingServer::setMessageLimit(std::size_t bytes)
{
    std::lock_guard<std::mutex> l(impl->lock);
    impl->messageLimit = bytes;
}

bool LoopbackTrackingServer::hasCrashed() const
{
    return impl->crashed;
}

} // namespace korvana
