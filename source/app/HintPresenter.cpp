/*
 * Chooses per bubble between a desktop notification and the bubble itself, with state kept by
 * bubble address. Every show and hide bumps that bubble's generation, and the notify callback
 * compares the generation it captured, so an answer that arrives after a later hide or show only
 * closes its own stray notification. An id of 0 means no server answered, and only then is the
 * bubble shown.
 */
#include "app/HintPresenter.h"

namespace korvana
{

HintPresenter::HintPresenter(DesktopNotifications& notificationsToUse)
    : notifications(notificationsToUse)
{
}

void HintPresenter::show(HintBubble& bubble, const juce::String& notificationText)
{
    auto& state = shown[&bubble];
    // The callback may run later; this number tells it whether its show is still the latest.
    const int generation = ++state.generation;
    notifications.notify("Korvana", notificationText, bubble.getDisplayTime(), state.notification,
                         [this, &bubble, generation](std::uint32_t id)
                         {
                             auto& current = shown[&bubble];
                             if (current.generation != generation)
                             {
                                 // Hidden (or shown again) meanwhile.
                                 if (id != 0 && id != current.notification)
                                     notifications.close(id);
                                 return;
                             }
                             current.notification = id;
                             if (id == 0)
                                 bubble.requestVisible(true); // no server answered
                         });
}

void HintPresenter::hide(HintBubble& bubble)
{
    auto& state = shown[&bubble];
    ++state.generation;
    // The bubble is hidden as well, since the hint may be showing in either form.
    notifications.close(state.notification);
    state.notification = 0;
    bubble.requestVisible(false);
}

} // namespace korvana
