#pragma once

#include <memory>
#include <string>

namespace Leap
{

/** The controller's tunable values, such as the thresholds of the built-in
    gesture recognition. Copies share the same values. Known keys:

    "Gesture.Swipe.MinLength" (mm), "Gesture.Swipe.MinVelocity" (mm/s),
    "Gesture.Circle.MinRadius" (mm), "Gesture.Circle.MinArc" (radians),
    "Gesture.KeyTap.MinDownVelocity" (mm/s), "Gesture.KeyTap.HistorySeconds",
    "Gesture.KeyTap.MinDistance" (mm), "Gesture.ScreenTap.MinForwardVelocity" (mm/s),
    "Gesture.ScreenTap.HistorySeconds", "Gesture.ScreenTap.MinDistance" (mm). */
class Config
{
public:
    enum Key
    {
        SwipeMinLength,
        SwipeMinVelocity,
        CircleMinRadius,
        CircleMinArc,
        KeyTapMinDownVelocity,
        KeyTapHistorySeconds,
        KeyTapMinDistance,
        ScreenTapMinForwardVelocity,
        ScreenTapHistorySeconds,
        ScreenTapMinDistance,
        numKeys
    };

    /** A fresh set of values, each at its default. */
    Config();

    /** Sets a value. Fails for unknown or refused keys and for values that are not
        finite or are negative. */
    bool setFloat(const std::string& key, float value);
    /** The value of a key; 0 for unknown keys. */
    float getFloat(const std::string& key) const;
    /** Makes the values set so far the ones in force. Always succeeds here. */
    bool save();

    /** Fast access for the recogniser. */
    float value(Key key) const noexcept;
    static float defaultValue(Key key) noexcept;
    static const char* keyName(Key key) noexcept;
    /** The key for a name, or numKeys when the name is unknown. */
    static Key keyFor(const std::string& name) noexcept;

    /** Makes setFloat refuse a key, as a tracking service may refuse a setting;
        lets callers exercise their failure paths. */
    void setRefused(const std::string& key, bool refused);
    /** Makes setFloat refuse every key (putting each value back to its default),
        or accept them all again: a source that takes no configuration. */
    void setAllRefused(bool refused);
    /** How often save() was called on this set of values. */
    int saveCount() const noexcept;

private:
    struct Values;
    std::shared_ptr<Values> values;
};

} // namespace Leap
