#pragma once

namespace Leap
{

/** Whose swipes, circles and taps the controller publishes: the tracking
    service's where it sends them (automatic), always the service's (none at all
    from a service that sends none), or always the built-in recognition's. The
    values are stored in the settings. */
enum class GestureRecognition
{
    automatic = 0,
    service = 1,
    builtIn = 2
};

/** Where the gestures of the latest frame came from. */
enum class GestureOrigin
{
    /** No frame yet. */
    unknown = 0,
    /** The tracking service's own. */
    service = 1,
    /** The built-in recognition. */
    builtIn = 2,
    /** Nowhere: the service's gestures were asked for, and it sends none. */
    none = 3
};

/** A stored choice, or automatic for any value that is none. */
inline GestureRecognition gestureRecognitionFrom(int value) noexcept
{
    return value == 1   ? GestureRecognition::service
           : value == 2 ? GestureRecognition::builtIn
                        : GestureRecognition::automatic;
}

} // namespace Leap
