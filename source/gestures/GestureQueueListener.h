#pragma once

namespace korvana
{

/** Told by the queue that a flush left events waiting for delivery. */
class GestureQueueListener
{
public:
    virtual ~GestureQueueListener() = default;

    virtual void gesturesQueued() = 0;
};

} // namespace korvana
