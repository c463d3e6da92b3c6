#pragma once

namespace korvana
{

/** The application-wide tracking preferences that both hand trackers read.
    Owned by the LeapHandler and changed only under its lock. */
struct TrackingOptions
{
    /** Hand-assignment rule 1 to 7; see HandAssignment. */
    int dexterityDetection = 2;
    bool stabilizationRequiresFingers = false;
    bool stabilizeTriggerMode = true;
    bool playAudioNotifications = false;
    /** Use the controller's stabilised palm and tip positions. */
    bool stabilizeMovements = false;
};

} // namespace korvana
