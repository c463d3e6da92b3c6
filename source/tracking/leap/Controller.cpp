/*
 * Runs one thread per controller that waits for new listeners or a new source, then calls the
 * source's run() and stays inside it while the source reports connection, frames and wakes through
 * the FrameSink methods. Other threads set or stop the source and add or remove listeners under
 * one mutex, sharing one condition variable with the thread. Each frame goes through the
 * FramePreparer into a ring of historyLength frames under a separate lock, then out to listeners
 * through dispatch, which holds no lock while a callback runs.
 */
#include "tracking/leap/Controller.h"

#include "tracking/leap/FramePreparer.h"

#include <juce_core/juce_core.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

namespace Leap
{

/** The controller's thread, its listeners, its source and its recent frames.

    The controller's one thread ("SDK thread") runs the source, which may block
    waiting for data, and handles whatever the source reports right there: a
    frame is read, prepared and handed to the listeners without waking any other
    thread. Listeners added while the source waits are welcomed through the
    source's wake(), on the same thread. */
class Controller::Impl : public FrameSink
{
public:
    explicit Impl(Controller& c)
        : owner(c)
    {
        listeners.reserve(8);
        snapshot.reserve(8);
        // Started in the body, so every member, the preparer included, is already built when
        // threadMain runs.
        thread = std::thread([this] { threadMain(); });
    }

    ~Impl() override
    {
        // Stopping the source first lets the thread leave run() and see quit; threadMain then
        // sends the last onDisconnect and onExit.
        stopSource();
        {
            std::lock_guard<std::mutex> l(lock);
            quit = true;
        }
        changed.notify_all();
        if (thread.joinable())
        {
            // A thread cannot join itself (std::thread::join throws for that), so it is detached
            // instead.
            if (isControllerThread())
                thread.detach(); // only when a callback destroyed its controller
            else
                thread.join();
        }
    }

    // ---- source (any thread but the controller's) --------------------------------

    void setSource(std::unique_ptr<FrameSource> newSource)
    {
        stopSource();
        // On the controller's thread stopSource returns right after stop(), since waiting there
        // for run() to end would block the thread that runs it.
        if (newSource == nullptr || isControllerThread())
            return;
        {
            std::lock_guard<std::mutex> l(lock);
            source = std::move(newSource);
            // These flags let threadMain's wait see a source not yet taken up, and let waitForEnd
            // wait for this source rather than the last one.
            sourceStarted = false;
            sourceEnded = false;
            sourceGestures = source->providesGestures();
            // A source that takes no configuration gets every key refused and put back to its
            // default.
            if (!source->acceptsConfiguration())
                config.setAllRefused(true);
        }
        changed.notify_all();
    }

    void stopSource()
    {
        std::unique_ptr<FrameSource> old;
        {
            std::unique_lock<std::mutex> l(lock);
            if (source == nullptr)
                return;
            // If the thread has not taken up this source yet, sourceRunning is false and the wait
            // below ends at once; otherwise threadMain clears it and notifies once run() returns.
            source->stop();
            if (isControllerThread())
                return; // from a callback: the source ends by itself
            changed.wait(l, [this] { return !sourceRunning; });
            // Moved out under the lock but destroyed when old leaves scope, after the lock is
            // released.
            old = std::move(source);
        }
        changed.notify_all();
    }

    bool waitForEnd(int timeoutMs)
    {
        std::unique_lock<std::mutex> l(lock);
        // Also true when the source was stopped and cleared by stopSource; a timeout of 0 just
        // checks once.
        return changed.wait_for(l, std::chrono::milliseconds(timeoutMs),
                                [this] { return source == nullptr || sourceEnded; });
    }

    // ---- listeners ------------------------------------------------------------

    bool add(Listener& listener)
    {
        std::lock_guard<std::mutex> l(lock);
        // Listeners are told apart by address: adding the same one twice returns false the second
        // time, with no second onInit.
        if (std::find(listeners.begin(), listeners.end(), &listener) != listeners.end())
            return false;
        listeners.push_back(&listener);
        // While pending, dispatch leaves the listener out, so no frame or connect reaches it
        // before its onInit.
        pendingInit.push_back(&listener);
        changed.notify_all();
        // When no source is running, the notify above is what wakes threadMain to send onInit.
        if (sourceRunning)
            source->wake(); // the thread is inside the source's run()
        return true;
    }

    bool remove(Listener& listener)
    {
        std::unique_lock<std::mutex> l(lock);
        auto found = std::find(listeners.begin(), listeners.end(), &listener);
        if (found == listeners.end())
            return false;
        listeners.erase(found);
        pendingInit.erase(std::remove(pendingInit.begin(), pendingInit.end(), &listener),
                          pendingInit.end());
        // Waits until no callback on this listener is in progress, so the caller may destroy it
        // afterwards; on the controller's thread the listener's own callback may be the one
        // running, so the wait is skipped.
        if (!isControllerThread())
            changed.wait(l, [&] { return calling != &listener; });
        return true;
    }

    // ---- frames ---------------------------------------------------------------

    Frame frame(int history) const
    {
        // Checked before taking the lock; history counts back from the newest frame, 0 being the
        // newest.
        if (history < 0 || history >= historyLength)
            return {};
        std::lock_guard<std::mutex> l(historyLock);
        if (history >= framesKept)
            return {};
        // Counts back round the ring: with newest 2 and history 5, (2 - 5 + 60) % 60 = 57.
        const int index = (newest - history + historyLength) % historyLength;
        return frames[static_cast<std::size_t>(index)];
    }

    // ---- FrameSink (the controller's thread, inside the source's run()) ----------

    void sourceConnected() override
    {
        // Pending listeners are welcomed first while connected is still false, so they get onInit
        // only; the dispatch below then gives every listener one onConnect, and origin stays
        // unknown until the first prepared frame.
        initialisePending();
        preparer.reset();
        origin = GestureOrigin::unknown;
        connected = true;
        dispatch([this](Listener& l) { l.onConnect(owner); });
    }

    void sourceDisconnected() override
    {
        initialisePending();
        // exchange makes onDisconnect happen once per connection, whether it comes from here, from
        // run() returning or from the thread quitting.
        if (connected.exchange(false))
            dispatch([this](Listener& l) { l.onDisconnect(owner); });
    }

    void frameArrived(std::shared_ptr<FrameData> records) override
    {
        initialisePending();
        if (records != nullptr)
            publish(std::move(records));
    }

    void sourceWoken() override { initialisePending(); }

    Controller& owner;
    Config config;
    std::atomic<bool> connected{false};
    std::atomic<int> policy{POLICY_DEFAULT};
    std::atomic<unsigned> enabledTypes{0};
    std::atomic<GestureRecognition> recognition{GestureRecognition::automatic};
    std::atomic<GestureOrigin> origin{GestureOrigin::unknown};

private:
    bool isControllerThread() const { return std::this_thread::get_id() == thread.get_id(); }

    void threadMain()
    {
        juce::Thread::setCurrentThreadName("SDK thread");
        std::unique_lock<std::mutex> l(lock);
        for (;;)
        {
            // Sleeps until quit, a listener to welcome, or a source not yet taken up; a source
            // that has already ended stays set, but sourceStarted keeps it from running again.
            changed.wait(
                l, [this]
                { return quit || !pendingInit.empty() || (source != nullptr && !sourceStarted); });
            if (quit)
                break;
            if (!pendingInit.empty())
            {
                // Unlocked while onInit and onConnect run, since they may call back into the
                // controller, which takes the same lock.
                l.unlock();
                initialisePending();
                l.lock();
                continue;
            }
            FrameSource* running = source.get();
            sourceStarted = true;
            sourceRunning = true;
            // The lock stays released for the whole of run(), so other threads can add listeners,
            // stop the source or read frames meanwhile.
            l.unlock();
            running->run(*this);
            initialisePending();
            // A source whose run() returns without reporting a disconnect still leaves listeners
            // disconnected.
            if (connected.exchange(false))
                dispatch([this](Listener& listener) { listener.onDisconnect(owner); });
            l.lock();
            sourceRunning = false;
            // Together with the notify, this releases the waits in stopSource and waitForEnd.
            sourceEnded = true;
            changed.notify_all();
        }
        l.unlock();
        // After quit, listeners get a last onDisconnect if still connected, then onExit, once
        // each.
        if (connected.exchange(false))
            dispatch([this](Listener& listener) { listener.onDisconnect(owner); });
        dispatch([this](Listener& listener) { listener.onExit(owner); });
    }

    void publish(std::shared_ptr<FrameData> records)
    {
        // Gesture settings are read afresh for each frame, so a change on another thread applies
        // from the next frame on.
        preparer.setEnabledTypes(enabledTypes.load(std::memory_order_relaxed));
        preparer.setGestureRecognition(recognition.load(std::memory_order_relaxed));
        Frame published = preparer.prepare(std::move(records), sourceGestures);
        origin = preparer.lastOrigin();
        {
            std::lock_guard<std::mutex> l(historyLock);
            // newest starts at historyLength - 1, so the first frame lands in slot 0; framesKept
            // caps at 60, so frame() never returns a slot that was never written.
            newest = (newest + 1) % historyLength;
            std::swap(frames[static_cast<std::size_t>(newest)], published);
            framesKept = std::min(framesKept + 1, static_cast<int>(historyLength));
        }
        // published now holds the frame that dropped out of the history; it is
        // released here, outside the lock.
        dispatch([this](Listener& l) { l.onFrame(owner); });
    }

    /** Tells listeners added since the last call that they are on board. */
    void initialisePending()
    {
        // Takes one listener at a time under the lock and calls it unlocked, so a listener added
        // meanwhile is picked up by the same loop; calling lets remove() wait for the call to end.
        for (;;)
        {
            Listener* listener = nullptr;
            {
                std::lock_guard<std::mutex> l(lock);
                if (pendingInit.empty())
                    return;
                listener = pendingInit.front();
                pendingInit.erase(pendingInit.begin());
                calling = listener;
            }
            listener->onInit(owner);
            // Otherwise onConnect comes later, with the dispatch in sourceConnected.
            if (connected)
                listener->onConnect(owner);
            finishCall();
        }
    }

    /** Calls every listener, without holding a lock while it runs; a listener
        removed meanwhile is skipped. */
    template <typename Call>
    void dispatch(Call call)
    {
        {
            std::lock_guard<std::mutex> l(lock);
            // The snapshot leaves out listeners still awaiting onInit; it is reused across calls,
            // so after it has grown it does not reallocate for each frame.
            snapshot.clear();
            for (auto* listener : listeners)
                if (std::find(pendingInit.begin(), pendingInit.end(), listener) ==
                    pendingInit.end())
                    snapshot.push_back(listener);
        }
        for (auto* listener : snapshot)
        {
            {
                std::lock_guard<std::mutex> l(lock);
                // Checked again for each listener, because remove() may run between two callbacks
                // and the removed one must then be skipped.
                if (std::find(listeners.begin(), listeners.end(), listener) == listeners.end())
                    continue;
                calling = listener;
            }
            call(*listener);
            finishCall();
        }
    }

    void finishCall()
    {
        {
            std::lock_guard<std::mutex> l(lock);
            // Clearing calling and notifying releases a remove() waiting on this listener.
            calling = nullptr;
        }
        changed.notify_all();
    }

    std::mutex lock;
    std::condition_variable changed;
    std::vector<Listener*> listeners;
    std::vector<Listener*> pendingInit;
    std::vector<Listener*> snapshot; // controller thread only
    Listener* calling = nullptr;
    std::unique_ptr<FrameSource> source;
    bool sourceStarted = false; // the thread has taken up the current source
    bool sourceRunning = false; // the thread is inside its run()
    bool sourceEnded = false;
    std::atomic<bool> sourceGestures{false};
    bool quit = false;

    mutable std::mutex historyLock;
    std::array<Frame, historyLength> frames;
    int newest = historyLength - 1;
    int framesKept = 0;

    FramePreparer preparer{config};
    std::thread thread;
};

Controller::Controller()
    : impl(std::make_unique<Impl>(*this))
{
}

Controller::Controller(std::unique_ptr<FrameSource> source)
    : Controller()
{
    setFrameSource(std::move(source));
}

Controller::~Controller() = default;

void Controller::setFrameSource(std::unique_ptr<FrameSource> source)
{
    impl->setSource(std::move(source));
}

void Controller::stopFrameSource()
{
    impl->stopSource();
}

bool Controller::waitForSourceToEnd(int timeoutMs) const
{
    return impl->waitForEnd(timeoutMs);
}

bool Controller::addListener(Listener& listener)
{
    return impl->add(listener);
}

bool Controller::removeListener(Listener& listener)
{
    return impl->remove(listener);
}

bool Controller::isConnected() const noexcept
{
    return impl->connected;
}

bool Controller::hasFocus() const noexcept
{
    return true;
}

Frame Controller::frame(int history) const
{
    return impl->frame(history);
}

void Controller::setPolicyFlags(PolicyFlag flags)
{
    impl->policy = flags;
}

Controller::PolicyFlag Controller::policyFlags() const noexcept
{
    return static_cast<PolicyFlag>(impl->policy.load());
}

void Controller::enableGesture(Gesture::Type type, bool enable)
{
    const int index = static_cast<int>(type);
    // Each type is one bit of an unsigned mask; indices outside 0 to 30 are ignored so the shift
    // stays in range, for example type 5 sets bit 0x20.
    if (index < 0 || index > 30)
        return;
    const unsigned bit = 1u << static_cast<unsigned>(index);
    if (enable)
        impl->enabledTypes |= bit;
    else
        impl->enabledTypes &= ~bit;
}

bool Controller::isGestureEnabled(Gesture::Type type) const noexcept
{
    const int index = static_cast<int>(type);
    if (index < 0 || index > 30)
        return false;
    return (impl->enabledTypes.load() & (1u << static_cast<unsigned>(index))) != 0;
}

void Controller::setGestureRecognition(GestureRecognition choice) noexcept
{
    impl->recognition = choice;
}

GestureRecognition Controller::getGestureRecognition() const noexcept
{
    return impl->recognition.load();
}

GestureOrigin Controller::gestureOrigin() const noexcept
{
    return impl->origin.load();
}

Config Controller::config() const
{
    // A copy of Config shares its Values block, so changes made through the returned copy reach
    // impl->config.
    return impl->config;
}

} // namespace Leap
