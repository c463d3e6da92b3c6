#include "gestures/GestureQueue.h"

#include <algorithm>

namespace korvana
{
namespace
{
/** Timestamps compare as unsigned values, so 0 ("at once") is never in the future. */
bool isLaterThan(juce::int64 timestamp, juce::int64 now) noexcept
{
    return static_cast<juce::uint64>(timestamp) > static_cast<juce::uint64>(now);
}
} // namespace

GestureQueue::GestureQueue() = default;

GestureQueue::~GestureQueue()
{
    listener = nullptr;
}

void GestureQueue::post(Gesture* event)
{
    std::unique_ptr<Gesture> owned(event);
    if (owned == nullptr || !enabled.load())
        return;

    const juce::ScopedLock sl(postLock);
    if (isLaterThan(owned->timestamp, juce::Time::currentTimeMillis()))
    {
        delayed.push_back(std::move(owned));
    }
    else
    {
        moveDueDelayedEvents();
        writeBuffer().push_back(std::move(owned));
    }
}

void GestureQueue::moveDueDelayedEvents()
{
    if (delayed.empty())
        return;

    const auto now = juce::Time::currentTimeMillis();
    auto& target = writeBuffer();
    auto kept = delayed.begin();
    for (auto& event : delayed)
    {
        if (isLaterThan(event->timestamp, now))
            *kept++ = std::move(event);
        else
            target.push_back(std::move(event));
    }
    delayed.erase(kept, delayed.end());
}

void GestureQueue::flush()
{
    if (!enabled.load())
        return;

    GestureQueueListener* toTell = nullptr;
    {
        // The exchange happens under postLock as well, so that a post from
        // another thread can never append to a buffer the handler is reading.
        const juce::ScopedLock sl(postLock);
        moveDueDelayedEvents();

        // The handler is woken only to read events it can have now: while it is
        // still delivering they wait here for the next flush, and an empty buffer
        // is not handed over at all.
        if (readerIdle.load() != 0 && !writeBuffer().empty())
        {
            toTell = listener.load();
            const juce::ScopedLock swap(swapLock);
            writeIndex = 1 - writeIndex.load();
            readerIdle = 0;
        }
    }

    if (toTell != nullptr)
        toTell->gesturesQueued();
}

void GestureQueue::dispatch()
{
    const juce::ScopedLock dl(dispatchLock);

    Buffer* readBuffer = nullptr;
    {
        // While the reader is idle the read buffer may be handed back to the
        // writers at any moment, so only a freshly exchanged buffer is read.
        const juce::ScopedLock swap(swapLock);
        if (readerIdle.load() != 0)
            return;
        readBuffer = &buffers[1 - writeIndex.load()];
    }

    while (!readBuffer->empty())
    {
        if (!enabled.load())
            return;

        const Gesture& event = *readBuffer->front();
        {
            const juce::ScopedLock pl(processorsLock);
            for (auto* processor : processors)
                if (!event.deliverTo(*processor))
                    return;
        }

        const std::unique_ptr<Gesture> delivered = std::move(readBuffer->front());
        readBuffer->pop_front();
        delivered->afterDelivery(*this);
    }

    readerIdle.exchange(1);
}

void GestureQueue::addProcessor(GestureProcessor* processor)
{
    if (processor == nullptr)
        return;

    const juce::ScopedLock pl(processorsLock);
    processors.push_back(processor);
}

void GestureQueue::removeProcessor(GestureProcessor* processor)
{
    // Delivery holds this lock for each event, so once it is ours no delivery to the
    // processor is in progress, and none starts after it is gone.
    const juce::ScopedLock pl(processorsLock);
    processors.erase(std::remove(processors.begin(), processors.end(), processor),
                     processors.end());
}

void GestureQueue::setListener(GestureQueueListener* newListener) noexcept
{
    listener = newListener;
}

void GestureQueue::disable() noexcept
{
    enabled = false;
}

} // namespace korvana
