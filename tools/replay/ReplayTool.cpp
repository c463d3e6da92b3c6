/*
 * Runs korvana-replay. --serve and --score --dialect hand over to their own code; every other mode
 * replays frames from a recording or the live service. Frames go from the frame source through
 * LeapHandler's controller into the GestureQueue, whose processors are the SystemEvents executor
 * and ReplayEventWatcher. The executor's input passes through ReplayInputPlatform, which prints it
 * and forwards it to a recording platform, or to X11 with --inject. The run ends when the source
 * ends, on interrupt or after --duration; then late events are drained, the chain is torn down,
 * and a score and summary are printed.
 */
#include "ReplayTool.h"

#include "BridgeFrameWriter.h"
#include "DialectScore.h"
#include "GestureScore.h"
#include "LoopbackTrackingServer.h"
#include "ReplayEventWatcher.h"
#include "ReplayGestureWatcher.h"
#include "ReplayInputPlatform.h"
#include "ReplayOptions.h"
#include "ReplayOutput.h"
#include "ReplayServer.h"

#include "actions/LeapHandlerModeControl.h"
#include "actions/SystemEvents.h"
#include "actions/platform/RecordingInputPlatform.h"
#include "actions/platform/X11InputPlatform.h"
#include "document/DocumentReader.h"
#include "document/KorvanaDocument.h"
#include "gestures/GestureHandler.h"
#include "gestures/GestureQueue.h"
#include "tracking/LeapHandler.h"
#include "tracking/leap/LiveFrameSource.h"
#include "tracking/leap/RecordedFrameSource.h"
#include "tracking/leap/Recording.h"

#include <thread>

namespace korvana
{

namespace
{
/** Lets timers and executor messages run while waiting, when on the message thread. */
void pumpFor(int ms)
{
    // Without a MessageManager, or on another thread, there is no loop to run, so the wait is a
    // plain sleep.
    auto* mm = juce::MessageManager::getInstanceWithoutCreating();
    if (mm != nullptr && mm->isThisTheMessageThread())
        mm->runDispatchLoopUntil(ms);
    else
        std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

// Returns code so callers can write return fail(...).
int fail(std::ostream& err, const std::string& message, int code)
{
    err << "korvana-replay: " << message << '\n';
    return code;
}

/** Reads the profile named in the options into the document; false with a message. */
bool loadProfile(const ReplayOptions& options, KorvanaDocument& document, std::ostream& err)
{
    if (options.profile.empty())
        return true;
    // A relative profile path is resolved from the current working directory.
    const auto file =
        juce::File::getCurrentWorkingDirectory().getChildFile(juce::String(options.profile));
    if (!file.existsAsFile())
        return fail(err, "no such profile: " + options.profile, 1), false;
    const auto result = DocumentReader::read(file, document);
    if (result.failed())
        return fail(err,
                    "cannot read the profile " + options.profile + ": " +
                        result.getErrorMessage().toStdString(),
                    1),
               false;
    return true;
}

/** The dialect score of one recording; false with a message when it cannot be had. */
bool scoreDialectsOf(const std::string& path, const ReplayOptions& options,
                     const KorvanaDocument& document, DialectScore::Rows& rows, std::string& error)
{
    // error is both the load's output and this function's message; the concatenation reads it
    // before it is replaced.
    const auto recording = Leap::Recording::load(path, error);
    if (recording == nullptr)
        return (error = "cannot read the recording " + path + ": " + error), false;
    if (recording->isPacked())
        return (error = path + " is in the packed layout, not in frames as the service sends them"),
               false;
    if (!recording->hasGestures())
        return (error = path + " holds no gestures of the tracking service to compare with"), false;

    // Builds the message stream each dialect's client would hear. The classic one opens with the
    // service's version and a streaming device, the bridge one with its own version alone; both
    // then carry every frame, rewritten by BridgeFrameWriter for the bridge.
    const auto frames = LoopbackTrackingServer::loadRecording(path);
    std::vector<std::string> classic{LoopbackTrackingServer::versionMessage(),
                                     LoopbackTrackingServer::deviceEvent(true, true)};
    std::vector<std::string> bridge{BridgeFrameWriter::versionMessage()};
    for (const auto& frame : frames)
    {
        classic.push_back(frame.json);
        bridge.push_back(BridgeFrameWriter::write(frame.json));
    }
    // Both runs get the same document configuration and command-line settings, so the rows differ
    // only by dialect.
    const auto setUp = [&](LeapHandler& leap)
    {
        leap.applyDocumentConfig(document.getDocumentConfig());
        if (options.handRule)
            leap.setDexterityDetection(*options.handRule);
        if (options.minimalIntervalSeconds)
            leap.setMinimalGestureInterval(static_cast<float>(*options.minimalIntervalSeconds));
        if (options.stabilizeTriggerMode)
            leap.setStabilizeTriggerMode(*options.stabilizeTriggerMode);
        if (options.opennessRobustness)
            leap.setOpennessRobustness(*options.opennessRobustness);
    };
    rows =
        DialectScore::compare(DialectScore::run(classic, setUp), DialectScore::run(bridge, setUp));
    return true;
}

/** --score --dialect bridge: the finger gesture codes that reach the actions from
    each recording as the classic service sends it and as the WebSocket bridge
    does; one recording in detail, several as one table with their totals. */
int scoreDialects(const ReplayOptions& options, std::ostream& out, std::ostream& err)
{
    KorvanaDocument document("Replay");
    if (!loadProfile(options, document, err))
        return 1;
    std::vector<std::string> paths{options.recording};
    paths.insert(paths.end(), options.moreRecordings.begin(), options.moreRecordings.end());
    const bool json = (options.print & ReplayOptions::printScore) != 0;

    // With one recording, any failure ends with exit 1.
    if (paths.size() == 1)
    {
        DialectScore::Rows rows;
        std::string error;
        if (!scoreDialectsOf(paths.front(), options, document, rows, error))
            return fail(err, "--score --dialect: " + error, 1);
        if (json)
            out << DialectScore::formatJson(rows, paths.front()) << '\n';
        else
            out << DialectScore::formatTable(rows, paths.front() +
                                                       ": finger gestures reaching the actions, "
                                                       "the WebSocket bridge against the classic "
                                                       "service");
        out.flush();
        return 0;
    }

    // With several recordings, one that cannot be scored is skipped with a message. JSON lines are
    // written as each is scored, and the table comes after the last. The exit code is 1 only when
    // none could be scored.
    std::vector<std::pair<std::string, DialectScore::Rows>> scored;
    for (const auto& path : paths)
    {
        DialectScore::Rows rows;
        std::string error;
        if (!scoreDialectsOf(path, options, document, rows, error))
        {
            err << "korvana-replay: skipped: " << error << '\n';
            continue;
        }
        if (json)
            out << DialectScore::formatJson(rows, path) << '\n';
        scored.emplace_back(path, rows);
    }
    if (!json)
        out << DialectScore::formatSummary(scored);
    out.flush();
    return scored.empty() ? 1 : 0;
}
} // namespace

int ReplayTool::run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
                    const std::atomic<bool>* interrupt)
{
    ReplayOptions options;
    std::string error;
    // Bad arguments exit with 2 and print the usage on err; --help prints it on out and exits with
    // 0.
    if (!ReplayOptions::parse(args, options, error))
    {
        fail(err, error, 2);
        err << ReplayOptions::usage();
        return 2;
    }
    if (options.help)
    {
        out << ReplayOptions::usage();
        return 0;
    }
    if (options.serve)
        return ReplayServer::run(options, err, interrupt);
    if (options.score && options.dialectGiven)
        return scoreDialects(options, out, err);

    std::shared_ptr<const Leap::Recording> recording;
    // The recording is read before anything is opened, so a bad file, or one with nothing to score
    // against, fails early with exit 1.
    if (!options.live)
    {
        recording = Leap::Recording::load(options.recording, error);
        if (recording == nullptr)
            return fail(err, "cannot read the recording " + options.recording + ": " + error, 1);
        if (options.score && !recording->hasGestures())
            return fail(err,
                        "--score: the recording " + options.recording +
                            " holds no gestures of the tracking service to compare with",
                        1);
    }
    // Scoring compares recognised gestures with the recording's, so the file's own gestures must
    // not be fed through as well.
    if (options.score)
        options.ignoreRecordedGestures = true;

    Leap::LiveFrameSource::Options liveOptions;
    // Without --live ADDRESS the source's default address stays. The address is parsed here only
    // to reject a bad one with exit 2 before the profile, display or threads are set up.
    if (options.live && !options.liveAddress.empty())
        liveOptions.address = options.liveAddress;
    {
        Leap::LiveAddress address;
        if (options.live && !Leap::LiveAddress::parse(liveOptions.address, address, error))
            return fail(err, "bad address: " + error, 2);
    }

    KorvanaDocument document("Replay");
    if (!loadProfile(options, document, err))
        return 1;

    std::unique_ptr<InputPlatform> platform;
    // Either platform is wrapped in ReplayInputPlatform below, which prints each operation.
    if (options.inject)
    {
        platform = X11InputPlatform::open();
        if (platform == nullptr)
            return fail(err, "--inject: cannot open the X display", 1);
    }
    else
    {
        platform = std::make_unique<RecordingInputPlatform>();
    }

    ReplayOutput output(out, options.print);
    GestureQueue queue;
    GestureHandler handler(queue);
    auto leap = std::make_unique<LeapHandler>(queue);
    if (options.handRule)
        leap->setDexterityDetection(*options.handRule);
    if (options.minimalIntervalSeconds)
        leap->setMinimalGestureInterval(static_cast<float>(*options.minimalIntervalSeconds));
    if (options.stabilizeTriggerMode)
        leap->setStabilizeTriggerMode(*options.stabilizeTriggerMode);
    if (options.opennessRobustness)
        leap->setOpennessRobustness(*options.opennessRobustness);
    document.addDocumentListener(leap.get());

    LeapHandlerModeControl modeControl(*leap);
    SystemEvents::Services services;
    services.input = std::make_unique<NativeInput>(
        std::make_unique<ReplayInputPlatform>(std::move(platform), output));
    services.hands = &modeControl;
    auto executor = std::make_unique<SystemEvents>(document, std::move(services));
    executor->setShowNotificationHud(false);
    ReplayEventWatcher events(output, leap->getController());
    queue.addProcessor(executor.get());
    queue.addProcessor(&events);

    auto& controller = leap->getController();
    if (options.serviceGestureSettings)
    {
        // The service keeps its own defaults: it refuses the values the
        // application sets when it connects.
        auto config = controller.config();
        // Every key from 0 to numKeys - 1 is marked refused by its name.
        for (int key = 0; key < Leap::Config::numKeys; ++key)
            config.setRefused(Leap::Config::keyName(static_cast<Leap::Config::Key>(key)), true);
    }
    ReplayGestureWatcher gestures(output);
    // The watcher is added before any frame source is set, so it sees frames from the first one.
    controller.addListener(gestures);
    handler.start();

    // Kept to read the live source's counters after ownership moves to the controller; valid only
    // until stopFrameSource.
    Leap::LiveFrameSource* live = nullptr;
    if (options.live)
    {
        auto source = std::make_unique<Leap::LiveFrameSource>(liveOptions);
        live = source.get();
        controller.setFrameSource(std::move(source));
    }
    else
    {
        Leap::RecordedFrameSource::Options playback;
        // --speed realtime keeps the recorded timing; the default max feeds frames as fast as
        // possible.
        playback.pace = options.realtime ? Leap::RecordedFrameSource::Pace::Recorded
                                         : Leap::RecordedFrameSource::Pace::AsFastAsPossible;
        playback.ignoreRecordedGestures = options.ignoreRecordedGestures;
        controller.setFrameSource(std::make_unique<Leap::RecordedFrameSource>(recording, playback));
    }

    const auto started = juce::Time::getMillisecondCounterHiRes();
    // Polls with a zero wait so each pass can check the interrupt and the duration and let
    // messages run for 10 ms. For example, --duration 2.5 stops at the first pass 2500 ms or more
    // after started. A recording always has a duration of 0 here, so only its end or an interrupt
    // stops it.
    while (!controller.waitForSourceToEnd(0))
    {
        const bool interrupted = interrupt != nullptr && interrupt->load();
        const bool timeUp =
            options.durationSeconds > 0 &&
            juce::Time::getMillisecondCounterHiRes() - started >= options.durationSeconds * 1000.0;
        if (interrupted || timeUp)
            break;
        pumpFor(10);
    }
    std::string liveSummary;
    // Read before stopFrameSource, which destroys the source.
    if (live != nullptr)
        liveSummary = ", " + std::to_string(live->getConnectionCount()) + " connections, " +
                      std::to_string(live->getDroppedMessageCount()) + " dropped messages, " +
                      std::to_string(live->getFrameCount()) + " frames received, " +
                      std::to_string(live->getIgnoredFrameCount()) + " frames without a device";
    // Stopping a live source loses its hands the normal way, releasing their input.
    // (This also destroys the source.)
    controller.stopFrameSource();
    live = nullptr;

    // Events due later (the Done follow-ups) join the queue on a flush.
    for (int i = 0; i < 15; ++i)
    {
        // Fifteen rounds of a flush and 20 ms of messages give delayed events about 300 ms to
        // arrive and be processed.
        queue.flush();
        pumpFor(20);
    }

    // Producers stop before consumers: first the watcher and LeapHandler, then the queue and the
    // gesture handler, and only then the executor. The queue holds the executor by pointer, and
    // the executor releases what it still holds.
    controller.removeListener(gestures);
    leap->stop();
    queue.disable();
    handler.stop();
    executor.reset(); // releases whatever is still held
    document.removeDocumentListener(leap.get());

    if (options.score)
    {
        // The service's side of the score is collected from every frame of the recording, which
        // --score guarantees was read. It is compared with the gestures the watcher saw stop, per
        // type and as strokes, from the recording's first timestamp.
        GestureScore::Collector service;
        for (int i = 0; i < recording->frameCount(); ++i)
            service.add(recording->frameRecords(i));
        const auto rows = GestureScore::compare(service.detections(), gestures.getStoppedGestures(),
                                                service.firstTimestamp());
        const auto strokes = GestureScore::compareStrokes(
            service.detections(), gestures.getStoppedGestures(), service.firstTimestamp());
        const std::string settings = options.serviceGestureSettings ? "service" : "application";
        if ((options.print & ReplayOptions::printScore) != 0)
            out << GestureScore::formatJson(rows, strokes, options.recording, settings) << '\n';
        else
            out << GestureScore::formatTable(rows, strokes,
                                             options.recording + ", " + settings +
                                                 " gesture settings: recognised gestures "
                                                 "against the recording's own");
        out.flush();
    }

    // The counts include items that were not printed, since ReplayOutput counts every item.
    err << "korvana-replay: " << gestures.getFrameCount() << " frames, "
        << output.getCount(ReplayOutput::gestures) << " controller gestures, "
        << output.getCount(ReplayOutput::events) << " gesture events, "
        << output.getCount(ReplayOutput::input) << " input operations" << liveSummary << '\n';
    // Destroyed last, after the document has dropped it as a listener.
    leap.reset();
    return 0;
}

} // namespace korvana
