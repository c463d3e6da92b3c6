#pragma once

#include <juce_data_structures/juce_data_structures.h>

namespace korvana
{

class HotKeyRegistry;
class LeapHandler;
class SystemEvents;

/** Hands the stored preferences to the parts they tune: the hand trackers, the
    executor and its notification windows, and the global hotkeys. Missing keys give
    their defaults; a part that is null is skipped. Message thread. */
struct StoredPreferences
{
    static void applyTo(juce::PropertySet& settings, LeapHandler* leapHandler,
                        SystemEvents* systemEvents, HotKeyRegistry* hotKeys);
};

} // namespace korvana
