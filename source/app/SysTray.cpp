/*
 * Keeps one tray icon on screen, either a StatusNotifierItem on the session bus or an XEmbed icon
 * docked into an X system tray. Bus-thread callbacks only post SysTrayMessages, and handleMessage
 * does the work on the message thread: it calls the host, re-exports the menu and switches the
 * icon kind when the panel's shown state flips. A timer, started by settle() or while no panel
 * shows the item, re-reads the host for settleMs and polls for a system tray every
 * trayManagerPollMs; scheduleTicks stops it when neither is needed. Icon bounds live in
 * iconBounds, and each change is broadcast.
 */
#include "app/SysTray.h"

#include "app/SysTrayHost.h"
#include "app/SysTrayMessage.h"
#include "app/X11TrayManager.h"
#include "app/XEmbedTrayIcon.h"
#include "editors/KorvanaIcon.h"

namespace korvana
{
namespace
{
// Period while settling: settleMs / tickMs = 2000 / 250 gives 8 menu refreshes after each
// settle().
constexpr int tickMs = 250;

StatusNotifierItem::Appearance korvanaAppearance()
{
    StatusNotifierItem::Appearance appearance;
    appearance.id = "korvana";
    appearance.title = "Korvana";
    appearance.toolTip = "Korvana";
    // Panels pick the size that suits them; the vector is rendered at each.
    for (const int size : {16, 22, 24, 32, 48, 64, 128})
        appearance.icons.push_back(StatusNotifierItem::toPixmap(KorvanaIcon::render(size)));
    return appearance;
}
} // namespace

SysTray::SysTray(SysTrayHost& hostToUse)
    : host(hostToUse)
{
    // The host is not asked during construction: the first items carry no ticks and
    // are refreshed by the first timer tick.
    StatusNotifierItem::Listener& listener = *this;
    statusNotifierItem = std::make_unique<StatusNotifierItem>(listener, korvanaAppearance(),
                                                              TrayMenu::build(false, false));
    // With panelShowsItem still false and nextTrayCheckMs at 0, the first tick also looks for a
    // system tray.
    settle();
}

SysTray::~SysTray()
{
    // The timer stops first so that no tick runs while members are being torn down.
    stopTimer();
    statusNotifierItem.reset(); // joins the bus thread: no callback comes after this
    // Removed only after the bus thread is joined, so no posted switch can recreate the icon.
    removeXEmbedIcon();
    // Closes any menu opened by showMenu before the object goes.
    juce::PopupMenu::dismissAllActiveMenus();
}

void SysTray::setToolTip(const juce::String& text)
{
    // Kept so that an XEmbed icon created later starts with the same text.
    toolTip = text;
    if (statusNotifierItem != nullptr)
        statusNotifierItem->setToolTip(text);
    if (xembedIcon != nullptr)
    {
        xembedIcon->setTooltip(text);
        xembedIcon->setIconTooltip(text);
    }
}

void SysTray::hostChanged()
{
    refreshExportedMenu();
}

juce::String SysTray::getBusName() const
{
    return statusNotifierItem != nullptr ? statusNotifierItem->getBusName() : juce::String();
}

std::optional<juce::Rectangle<int>> SysTray::getIconScreenBounds() const
{
    return iconBounds;
}

//==============================================================================
// Bus thread: everything is passed on as a message.

void SysTray::statusNotifierShownChanged(bool shown)
{
    // postMessage takes the message and delivers it to handleMessage on the message thread;
    // nothing here touches the host.
    postMessage(new SysTrayMessage(SysTrayMessage::shownByPanelChanged, shown ? 1 : 0));
}

void SysTray::statusNotifierActivated(std::optional<juce::Point<int>> position)
{
    postMessage(new SysTrayMessage(SysTrayMessage::showMainWindow, 0, position));
    // Queued after showMainWindow, so it runs once that message has been handled.
    postMessage(new SysTrayMessage(SysTrayMessage::removeHighlight));
}

void SysTray::statusNotifierContextMenu(std::optional<juce::Point<int>> position)
{
    postMessage(new SysTrayMessage(SysTrayMessage::showMenu, 0, position));
}

void SysTray::statusNotifierMenuItemClicked(int itemId)
{
    postMessage(new SysTrayMessage(SysTrayMessage::menuItemChosen, itemId));
}

void SysTray::statusNotifierMenuAboutToShow()
{
    postMessage(new SysTrayMessage(SysTrayMessage::refreshMenu));
}

//==============================================================================
// Message thread

void SysTray::handleMessage(const juce::Message& message)
{
    // Only SysTrayMessages are posted by this class; anything else is ignored.
    const auto* trayMessage = dynamic_cast<const SysTrayMessage*>(&message);
    if (trayMessage == nullptr)
        return;

    switch (trayMessage->kind)
    {
    case SysTrayMessage::showMainWindow:
        rememberPanelPosition(trayMessage->position);
        host.showMainWindow();
        // The window's visibility tick has changed, so the menu is re-exported at once; settle()
        // keeps re-reading in case the host applies it later.
        refreshExportedMenu();
        settle();
        break;

    case SysTrayMessage::showMenu:
        settle();
        rememberPanelPosition(trayMessage->position);
        // Bus positions are physical pixels while showMenu takes logical ones, hence the
        // conversion; without a position the menu falls back to the icon bounds or the mouse.
        if (trayMessage->position)
            showMenu(juce::Desktop::getInstance().getDisplays().physicalToLogical(
                *trayMessage->position));
        else
            showMenu();
        break;

    case SysTrayMessage::removeHighlight:
        if (xembedIcon != nullptr)
            xembedIcon->setHighlighted(false);
        break;

    case SysTrayMessage::shownByPanelChanged:
        panelShowsItem = trayMessage->parameter != 0;
        if (panelShowsItem)
            useStatusNotifierItem();
        else
            useXEmbed();
        // Also reschedules the timer, so tray polling starts when the panel is lost and stops
        // after settling once a panel shows the item.
        settle();
        break;

    case SysTrayMessage::menuItemChosen:
        // The id was posted from an int, so narrowing the int64 parameter back loses nothing.
        TrayMenu::perform(host, (int)trayMessage->parameter);
        refreshExportedMenu();
        settle();
        break;

    case SysTrayMessage::refreshMenu:
        refreshExportedMenu();
        settle();
        break;

    default:
        break;
    }
}

void SysTray::timerCallback()
{
    if (settleTicksLeft > 0)
    {
        --settleTicksLeft;
        refreshExportedMenu();
    }

    // The unsigned difference cast to int stays correct across counter wrap-around: counter 5000
    // with nextTrayCheckMs 6000 gives -1000, not due; at 6000 it gives 0, due.
    if (!panelShowsItem && (int)(juce::Time::getMillisecondCounter() - nextTrayCheckMs) >= 0)
        checkTrayManager();

    // Rescheduled on every tick, because settling may have just ended and checkTrayManager moves
    // nextTrayCheckMs.
    scheduleTicks();
}

void SysTray::settle()
{
    settleTicksLeft = settleMs / tickMs;
    scheduleTicks();
}

void SysTray::scheduleTicks()
{
    int interval = 0;
    if (settleTicksLeft > 0)
        interval = tickMs;
    else if (!panelShowsItem)
        interval = juce::jmax(tickMs, (int)(nextTrayCheckMs - juce::Time::getMillisecondCounter()));

    if (interval == 0)
        stopTimer();
    else if (!isTimerRunning() || getTimerInterval() != interval)
        startTimer(interval);
}

void SysTray::refreshExportedMenu()
{
    if (statusNotifierItem == nullptr)
        return;

    auto items = TrayMenu::build(host);
    // Items equal to the last exported ones are not sent, so settle ticks reach the panel only
    // when the host's states really changed.
    if (exportedItems && *exportedItems == items)
        return;
    exportedItems = items;
    statusNotifierItem->setMenuItems(std::move(items));
}

void SysTray::useStatusNotifierItem()
{
    removeXEmbedIcon();
    kind = Kind::statusNotifierItem;
    setIconBounds(std::nullopt); // known again at the next click
}

void SysTray::useXEmbed()
{
    // Bounds are cleared only when leaving the bus item; a docked XEmbed icon keeps its own.
    if (kind == Kind::statusNotifierItem)
    {
        kind = Kind::none;
        setIconBounds(std::nullopt);
    }
    checkTrayManager();
}

void SysTray::checkTrayManager()
{
    // Scheduled before the lookup, so the next poll comes a full trayManagerPollMs later whatever
    // the outcome.
    nextTrayCheckMs = juce::Time::getMillisecondCounter() + (juce::uint32)trayManagerPollMs;

    const auto owner = X11TrayManager::findOwner();
    // Nothing changes when the same owner holds the tray and an icon exists exactly when there is
    // an owner; a change of owner, or an icon without an owner, falls through to rebuild.
    if (owner == dockedTrayManager && (owner == 0) == (xembedIcon == nullptr))
        return;

    // A tray that went away leaves our window on the bare desktop; a new one knows
    // nothing of it. Either way the old icon goes.
    removeXEmbedIcon();
    if (owner != 0)
        createXEmbedIcon(owner);
}

void SysTray::createXEmbedIcon(unsigned long trayManager)
{
    xembedIcon = std::make_unique<XEmbedTrayIcon>();
    xembedIcon->setTooltip(toolTip);
    xembedIcon->setIconTooltip(toolTip);
    xembedIcon->addComponentListener(this);
    // A left click posts the same pair of messages as Activate, without a position, so the menu
    // and bounds come from the docked icon.
    xembedIcon->onMouseDown = [this](const juce::MouseEvent& event)
    {
        if (event.mods.isPopupMenu())
        {
            postMessage(new SysTrayMessage(SysTrayMessage::showMenu));
        }
        else if (event.mods.isLeftButtonDown())
        {
            postMessage(new SysTrayMessage(SysTrayMessage::showMainWindow));
            postMessage(new SysTrayMessage(SysTrayMessage::removeHighlight));
        }
    };
    // Remembered so that checkTrayManager can tell when another tray manager takes over.
    dockedTrayManager = trayManager;
    kind = Kind::xembed;
    // Sets the bounds at once; the component listener keeps them current as the icon moves or
    // hides.
    updateIconBounds();
}

void SysTray::removeXEmbedIcon()
{
    if (xembedIcon != nullptr)
    {
        xembedIcon->removeComponentListener(this);
        xembedIcon.reset();
    }
    // Reset so that the next check with an owner creates a fresh icon.
    dockedTrayManager = 0;
    if (kind == Kind::xembed)
    {
        kind = Kind::none;
        setIconBounds(std::nullopt);
    }
}

void SysTray::showMenu(std::optional<juce::Point<int>> position)
{
    auto options = juce::PopupMenu::Options();
    // The explicit position wins as a 1×1 target, then the known icon bounds, then the mouse
    // position.
    if (position)
        options = options.withTargetScreenArea({position->x, position->y, 1, 1});
    else if (iconBounds)
        options = options.withTargetScreenArea(*iconBounds);
    else
        options = options.withMousePosition();

    menuShowing = true;
    TrayMenu::toPopupMenu(TrayMenu::build(host))
        .showMenuAsync(
            options,
            [this, weakThis = juce::WeakReference<juce::MessageListener>(this)](int chosen)
            {
                // The menu is asynchronous; when the listener has been destroyed by the time it
                // closes, the callback returns without touching anything.
                if (weakThis == nullptr)
                    return;
                menuShowing = false;
                if (chosen != 0)
                    TrayMenu::perform(host, chosen);
                // Posted rather than done here, so the highlight is removed after the chosen
                // action has run.
                postMessage(new SysTrayMessage(SysTrayMessage::removeHighlight));
            });
}

//==============================================================================
// Icon position

void SysTray::rememberPanelPosition(std::optional<juce::Point<int>> physicalPosition)
{
    // Only the bus item takes positions from clicks; XEmbed bounds come from the docked window
    // itself.
    if (kind != Kind::statusNotifierItem || !physicalPosition)
        return;
    const auto logical =
        juce::Desktop::getInstance().getDisplays().physicalToLogical(*physicalPosition);
    setIconBounds(iconAreaAround(logical));
}

// On a 1920×1080 display whose work area ends at y 1040 (a 40 px bottom panel), a click at (1800,
// 1060) gives size 40 and the rectangle (1780, 1040, 40, 40).
juce::Rectangle<int> SysTray::iconAreaAround(juce::Point<int> position)
{
    constexpr int defaultSize = 24;
    const auto* display = juce::Desktop::getInstance().getDisplays().getDisplayForPoint(position);
    if (display == nullptr)
        return juce::Rectangle<int>(defaultSize, defaultSize).withCentre(position);

    const auto total = display->totalArea;
    const auto work = display->userArea;

    // A panel is the strip between the work area and the display's edge.
    if (position.y < work.getY())
    {
        const auto size = work.getY() - total.getY();
        return {position.x - size / 2, total.getY(), size, size};
    }
    if (position.y >= work.getBottom())
    {
        const auto size = total.getBottom() - work.getBottom();
        return {position.x - size / 2, work.getBottom(), size, size};
    }
    if (position.x < work.getX())
    {
        const auto size = work.getX() - total.getX();
        return {total.getX(), position.y - size / 2, size, size};
    }
    if (position.x >= work.getRight())
    {
        const auto size = total.getRight() - work.getRight();
        return {work.getRight(), position.y - size / 2, size, size};
    }
    // A point inside the work area gives no panel strip to measure, so the 24 px default square is
    // used.
    return juce::Rectangle<int>(defaultSize, defaultSize).withCentre(position);
}

void SysTray::updateIconBounds()
{
    if (kind == Kind::xembed && xembedIcon != nullptr)
        setIconBounds(xembedIcon->getDockedScreenBounds());
}

void SysTray::setIconBounds(std::optional<juce::Rectangle<int>> bounds)
{
    // Equal bounds broadcast nothing, so listeners hear only real changes.
    if (bounds == iconBounds)
        return;
    iconBounds = bounds;
    sendChangeMessage();
}

} // namespace korvana
