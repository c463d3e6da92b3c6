/*
 * Plays the installed recordings through the program's own controller by giving it a demo frame
 * source, and holds gestures back by closing the input gate while the demo plays. start loads the
 * recordings, keeps the gate's previous state, raises a generation counter and installs the
 * source. The source's end callback posts a DemoEnded message carrying that generation.
 * handleMessage finishes the demo only when the generation still matches, so an end posted by an
 * earlier playing is ignored. finish, reached from stop, from the end message or from the
 * destructor, sets the gate back and either restores the live source or stops the demo's.
 */
#include "app/DemoPlayer.h"

#include "tracking/leap/Controller.h"
#include "tracking/leap/DemoFrameSource.h"

namespace korvana
{
namespace
{
/** The end of one playing of the demo (its number). */
class DemoEnded : public juce::Message
{
public:
    explicit DemoEnded(int g)
        : generation(g)
    {
    }
    // Compared with the player's generation when the message arrives; a different number means
    // that playing was already finished.
    const int generation;
};
} // namespace

DemoPlayer::DemoPlayer(Options o)
    : options(std::move(o))
{
    // Without a given switch, a gate that starts open is made, so start, finish, setActionsOn and
    // areActionsOn can use it without a null check.
    if (options.inputOpen == nullptr)
        options.inputOpen = InputGate::makeSwitch(true);
}

DemoPlayer::~DemoPlayer()
{
    // With false, neither the live source nor stateChanged is called; only the source is stopped
    // and the gate set back.
    if (running)
        finish(false);
}

juce::StringArray DemoPlayer::getRecordingNames()
{
    // An open and closed hand (trigger mode), a wave of swipes, then circles.
    return {"grab.json", "wave.json", "hello-circles.json"};
}

bool DemoPlayer::start(juce::String& problem)
{
    if (running)
        return true;
    if (options.controller == nullptr)
    {
        problem = juce::translate("The demo cannot run without the tracking part of the program.");
        return false;
    }

    std::vector<std::shared_ptr<const Leap::Recording>> recordings;
    for (const auto& file : options.recordings)
    {
        std::string error;
        // A recording that fails to load is dropped and its error text is not used; the demo
        // starts if at least one loads.
        if (auto recording = Leap::Recording::load(file.getFullPathName().toStdString(), error))
            recordings.push_back(std::move(recording));
    }
    if (recordings.empty())
    {
        problem = juce::translate("The demo's recorded hand motion was not found. Reinstalling "
                                  "{product} brings it back.")
                      .replace("{product}", "Korvana");
        return false;
    }

    running = true;
    // exchange closes the gate and returns its previous state in one step, so finish can put back
    // exactly what was there.
    inputWasOpen = options.inputOpen->exchange(false);
    // Captured by the end callback. For example, a first start makes generation 1; stopping raises
    // it to 2, so an end message still carrying 1 is ignored.
    const int playing = ++generation;
    options.controller->setFrameSource(std::make_unique<Leap::DemoFrameSource>(
        std::move(recordings), [this, playing] { postMessage(new DemoEnded(playing)); }));
    if (options.stateChanged)
        options.stateChanged();
    return true;
}

void DemoPlayer::stop()
{
    if (running)
        finish(true);
}

void DemoPlayer::finish(bool restoreSource)
{
    running = false;
    ++generation; // an end still on its way belongs to this playing
    if (restoreSource && options.restoreLiveSource)
        options.restoreLiveSource(); // stops the demo's source first
    else if (options.controller != nullptr)
        options.controller->stopFrameSource();
    options.inputOpen->store(inputWasOpen);
    // stateChanged is reported only on a restoring finish, which excludes the destructor.
    if (restoreSource && options.stateChanged)
        options.stateChanged();
}

void DemoPlayer::setActionsOn(bool on)
{
    // Ignored when no demo plays, because no finish would follow to set the gate back.
    if (!running)
        return;
    options.inputOpen->store(on);
    if (options.stateChanged)
        options.stateChanged();
}

bool DemoPlayer::areActionsOn() const
{
    return options.inputOpen->load();
}

void DemoPlayer::handleMessage(const juce::Message& message)
{
    // Only the end of the current playing finishes it, and it restores the live source.
    if (const auto* ended = dynamic_cast<const DemoEnded*>(&message))
        if (running && ended->generation == generation)
            finish(true);
}

} // namespace korvana
