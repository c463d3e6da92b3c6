#pragma once

#include "app/DesktopNotifications.h"
#include "app/HintBubble.h"

#include <map>

namespace korvana
{

/** Shows the program's hints the way the desktop does: as a desktop notification
    where a notification server answers, and as the bubble near the tray icon where
    none does. Message thread. */
class HintPresenter
{
public:
    explicit HintPresenter(DesktopNotifications& notifications);

    /** Shows the hint. notificationText: what the notification says (the bubble's
        own text points at the icon, which a notification cannot). */
    void show(HintBubble& bubble, const juce::String& notificationText);

    /** Takes the hint away, in whichever form it is shown. */
    void hide(HintBubble& bubble);

private:
    struct Shown
    {
        std::uint32_t notification = 0; // the server's id, 0 while none
        int generation = 0;             // bumped by every show and hide
    };

    DesktopNotifications& notifications;
    std::map<HintBubble*, Shown> shown;
};

} // namespace korvana
