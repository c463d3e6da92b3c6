/*
 * Reads each preference by key from the property set, falling back to the default written beside
 * it when the key is absent, and pushes it through the setters of whichever targets were passed. A
 * null target is skipped, so the same call can refresh one part alone. Hotkeys read their own keys
 * from the whole set.
 */
#include "app/StoredPreferences.h"

#include "actions/HotKeyRegistry.h"
#include "actions/SystemEvents.h"
#include "tracking/LeapHandler.h"

namespace korvana
{

void StoredPreferences::applyTo(juce::PropertySet& settings, LeapHandler* leapHandler,
                                SystemEvents* systemEvents, HotKeyRegistry* hotKeys)
{
    if (leapHandler != nullptr)
    {
        leapHandler->setDexterityDetection(settings.getIntValue("dexterityDetection", 2));
        // Stored as a double and narrowed to float for the setter; 0.5 when the key is missing.
        leapHandler->setMinimalGestureInterval(
            float(settings.getDoubleValue("minimalGestureInterval", 0.5)));
        leapHandler->setStabilizeMovements(settings.getBoolValue("stabilizeMovements", false));
        leapHandler->setPlayAudioNotifications(
            settings.getBoolValue("playAudioNotifications", false));
        leapHandler->setStabilizeTriggerMode(settings.getBoolValue("stabilizeTriggerMode", true));
        leapHandler->setStabilizationRequiresFingers(
            settings.getBoolValue("stabilizationRequiresFingers", false));
        // The stored key is "opennessDetection" while the setter is named for robustness; both
        // sides must keep these names for existing stored values to be found.
        leapHandler->setOpennessRobustness(settings.getIntValue("opennessDetection", 10));
    }

    if (systemEvents != nullptr)
    {
        systemEvents->setShowNotificationHud(settings.getBoolValue("showNotificationHud", true));
        systemEvents->setHudCompact(settings.getBoolValue("hudCompact", false));
        // Read as a double and narrowed to float, 1.0 when absent, like the gesture interval
        // above.
        systemEvents->setHudTransparency(float(settings.getDoubleValue("hudTransparency", 1.0)));
        systemEvents->setHudPosition(settings.getIntValue("hudPosition", 0));
    }

    // No defaults are given here: the registry reads its own keys from the whole set.
    if (hotKeys != nullptr)
        hotKeys->loadHotKeys(settings);
}

} // namespace korvana
