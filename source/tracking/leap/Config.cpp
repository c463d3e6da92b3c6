/*
 * Keeps each tunable value in an atomic slot indexed by Key, inside one Values block that every
 * copy of a Config shares. The recogniser reads values with value() while other threads call
 * setFloat, and a set value is read from then on. Names and defaults come from one table in Key
 * order, and keyFor maps a name back to its index by linear search; every string-keyed method goes
 * through it. A refused flag per key makes setFloat fail without touching the value.
 */
#include "tracking/leap/Config.h"

#include <array>
#include <atomic>
#include <cmath>
#include <cstring>

namespace Leap
{

struct Config::Values
{
    // Atomics let the controller's thread read a value while another thread sets it; value() reads
    // with relaxed ordering, one key at a time.
    std::array<std::atomic<float>, numKeys> value;
    std::array<std::atomic<bool>, numKeys> refused;
    std::atomic<int> saves{0};

    Values()
    {
        for (int k = 0; k < numKeys; ++k)
        {
            value[static_cast<std::size_t>(k)] = defaultValue(static_cast<Key>(k));
            refused[static_cast<std::size_t>(k)] = false;
        }
    }
};

namespace
{
struct KeyInfo
{
    const char* name;
    float defaultValue;
};

// Rows must follow the order of Config::Key, because a key's number picks its row; the
// static_assert below checks only the count.
constexpr KeyInfo keyInfo[] = {
    {"Gesture.Swipe.MinLength", 150.0f},        {"Gesture.Swipe.MinVelocity", 1000.0f},
    {"Gesture.Circle.MinRadius", 5.0f},         {"Gesture.Circle.MinArc", 4.712389f},
    {"Gesture.KeyTap.MinDownVelocity", 50.0f},  {"Gesture.KeyTap.HistorySeconds", 0.1f},
    {"Gesture.KeyTap.MinDistance", 3.0f},       {"Gesture.ScreenTap.MinForwardVelocity", 50.0f},
    {"Gesture.ScreenTap.HistorySeconds", 0.1f}, {"Gesture.ScreenTap.MinDistance", 5.0f},
};
static_assert(sizeof(keyInfo) / sizeof(keyInfo[0]) == Config::numKeys);
} // namespace

Config::Config()
    : values(std::make_shared<Values>())
{
}

const char* Config::keyName(Key key) noexcept
{
    return key >= 0 && key < numKeys ? keyInfo[key].name : "";
}

float Config::defaultValue(Key key) noexcept
{
    return key >= 0 && key < numKeys ? keyInfo[key].defaultValue : 0.0f;
}

Config::Key Config::keyFor(const std::string& name) noexcept
{
    for (int k = 0; k < numKeys; ++k)
        if (name == keyInfo[k].name)
            return static_cast<Key>(k);
    return numKeys;
}

bool Config::setFloat(const std::string& key, float newValue)
{
    const Key k = keyFor(key);
    // Checks run in order: unknown name, then NaN or infinity, then negative, so -1 or NaN fails
    // before the refused flag is read.
    if (k == numKeys || !std::isfinite(newValue) || newValue < 0.0f)
        return false;
    if (values->refused[static_cast<std::size_t>(k)])
        return false;
    values->value[static_cast<std::size_t>(k)] = newValue;
    return true;
}

float Config::getFloat(const std::string& key) const
{
    const Key k = keyFor(key);
    return k == numKeys ? 0.0f : value(k);
}

bool Config::save()
{
    // Only counts the call; setFloat has already stored each value where value() reads it.
    ++values->saves;
    return true;
}

float Config::value(Key key) const noexcept
{
    if (key < 0 || key >= numKeys)
        return 0.0f;
    return values->value[static_cast<std::size_t>(key)].load(std::memory_order_relaxed);
}

void Config::setRefused(const std::string& key, bool refused)
{
    const Key k = keyFor(key);
    if (k != numKeys)
        values->refused[static_cast<std::size_t>(k)] = refused;
}

void Config::setAllRefused(bool refused)
{
    for (int k = 0; k < numKeys; ++k)
    {
        const auto index = static_cast<std::size_t>(k);
        values->refused[index] = refused;
        // Refusing also puts each value back to its default, so a source that takes no
        // configuration runs on defaults; accepting again leaves the values unchanged.
        if (refused)
            values->value[index] = defaultValue(static_cast<Key>(k));
    }
}

int Config::saveCount() const noexcept
{
    return values->saves.load();
}

} // namespace Leap
