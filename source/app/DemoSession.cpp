/*
 * Wraps a DemoPlayer with a small dialog that shows while the demo plays. The constructor takes
 * the caller's stateChanged callback out of the player's options and puts its own in its place.
 * Each start, end or switch of actions then updates the window first and forwards to the caller
 * afterwards. The window is made on the first start and is only shown or hidden after that. When
 * the user hides it, the demo stops; a hide done by the code sets hidingWindow so that it does not
 * call stop.
 */
#include "app/DemoSession.h"

#include "editors/DemoPanelComponent.h"
#include "editors/KorvanaDialog.h"

namespace korvana
{

DemoSession::DemoSession(Options o)
    : options(std::move(o))
{
    // Taken out first, so the caller's callback is reached only through stateChanged, after the
    // window is updated.
    outerStateChanged = std::move(options.player.stateChanged);
    auto playerOptions = options.player;
    playerOptions.stateChanged = [this] { stateChanged(); };
    player = std::make_unique<DemoPlayer>(std::move(playerOptions));
}

DemoSession::~DemoSession()
{
    // The window's panel and onHidden callbacks call into the player, so the window is destroyed
    // while the player still exists.
    window = nullptr;
    player = nullptr; // ends a running demo without bringing the live source back
}

void DemoSession::toggle()
{
    if (isRunning())
        stop();
    else
        start();
}

void DemoSession::start()
{
    juce::String problem;
    // A failed start shows the player's translated reason; without a warn callback the failure is
    // silent.
    if (!player->start(problem) && options.warn)
        options.warn(juce::translate("The Demo Cannot Start"), problem);
}

void DemoSession::stop()
{
    player->stop();
}

void DemoSession::stateChanged()
{
    if (player->isRunning())
    {
        if (window == nullptr)
        {
            DemoPanelComponent::Services services;
            services.setActionsOn = [this](bool on) { player->setActionsOn(on); };
            services.stop = [this] { stop(); };
            panel = new DemoPanelComponent(std::move(services));
            window = std::make_unique<KorvanaDialog>(panel, options.owner, 0, 0,
                                                     juce::DocumentWindow::closeButton);
            window->setName(juce::translate("Korvana Demo"));
            // A hide caused by the user, for example through the close button, ends the demo;
            // hides made by stateChanged set hidingWindow and are skipped.
            window->onHidden = [this]
            {
                if (!hidingWindow)
                    stop();
            };
            if (options.prepareWindow)
                window->onNativeWindowCreated = options.prepareWindow;
        }
        // Refreshed on every change, including a switch of actions while the window is already
        // visible.
        panel->refresh(player->areActionsOn());
        if (!window->isVisible())
        {
            // In a corner of the screen: the notification windows show in its middle.
            const auto area =
                juce::Desktop::getInstance().getDisplays().getPrimaryDisplay() != nullptr
                    ? juce::Desktop::getInstance().getDisplays().getPrimaryDisplay()->userArea
                    : juce::Rectangle<int>(0, 0, 1024, 768);
            // For example, on a 1920x1080 user area at the origin, a window 200 high is placed at
            // (24, 832).
            window->setTopLeftPosition(area.getX() + 24,
                                       area.getBottom() - window->getHeight() - 48);
            window->setVisible(true);
            window->toFront(false);
        }
    }
    else if (window != nullptr && window->isVisible())
    {
        // Raised around the hide, so onHidden does not call stop for an end that has already
        // happened.
        hidingWindow = true;
        window->setVisible(false);
        hidingWindow = false;
    }
    // Forwarded after the window reaches its new state, for every change, including the end.
    if (outerStateChanged)
        outerStateChanged();
}

} // namespace korvana
