#pragma once

#include "gestures/Gesture.h"
#include "gestures/GestureQueueListener.h"

#include <atomic>
#include <deque>
#include <memory>
#include <vector>

namespace korvana
{

/** Carries gesture events from the controller thread to the processors without
    ever making frame analysis wait for delivery.

    The controller thread appends to the write buffer while the "Gesture Handler"
    thread delivers the read buffer; flush() exchanges the two only once the
    handler has emptied its buffer. Events whose timestamp lies in the future
    wait in a delayed list and join the write buffer once due.

    Locks: dispatchLock before processorsLock, dispatchLock before swapLock or
    postLock, postLock before swapLock. */
class GestureQueue
{
public:
    GestureQueue();
    ~GestureQueue();

    /** Takes ownership; discards the event when the queue is disabled. Any thread. */
    void post(Gesture* event);

    /** Moves due delayed events and, if the handler is idle, exchanges the buffers
        and tells the listener when that gave it events to deliver. Called once per
        analysed frame. */
    void flush();

    /** Delivers the read buffer to every processor in registration order. Only the
        handler thread calls this. */
    void dispatch();

    /** Registers a processor; null is ignored. */
    void addProcessor(GestureProcessor* processor);

    /** Unregisters a processor. Returns once no event is being delivered to it, so
        the processor may be destroyed afterwards. Not to be called by a processor. */
    void removeProcessor(GestureProcessor* processor);

    void setListener(GestureQueueListener* newListener) noexcept;

    /** Stops accepting and delivering events; called first at shutdown. */
    void disable() noexcept;

    bool isEnabled() const noexcept { return enabled.load(); }

private:
    using Buffer = std::deque<std::unique_ptr<Gesture>>;

    /** Moves every delayed event that is due to the end of the write buffer.
        Caller holds postLock. */
    void moveDueDelayedEvents();

    Buffer& writeBuffer() noexcept { return buffers[writeIndex.load()]; }

    std::atomic<bool> enabled{true};

    juce::CriticalSection swapLock;
    Buffer buffers[2];
    std::atomic<int> readerIdle{0};
    std::atomic<int> writeIndex{0};

    juce::CriticalSection postLock;
    std::vector<std::unique_ptr<Gesture>> delayed;

    std::atomic<GestureQueueListener*> listener{nullptr};

    juce::CriticalSection processorsLock;
    std::vector<GestureProcessor*> processors;

    juce::CriticalSection dispatchLock;

    JUCE_DECLARE_NON_COPYABLE(GestureQueue)
};

} // namespace korvana
