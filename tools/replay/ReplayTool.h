#pragma once

#include <atomic>
#include <ostream>
#include <string>
#include <vector>

namespace korvana
{

/** korvana-replay: runs the real pipeline (controller, LeapHandler, gesture
    queue and handler, SystemEvents) headless on a recording or on the live
    tracking service, prints the selected items as JSON lines on out and a short
    summary on err. Must be called on the message thread of an initialised JUCE
    (timers and executor messages are dispatched while it runs). */
class ReplayTool
{
public:
    /** Runs with the arguments (without the program name) and returns the exit
        code: 0 done, 1 a file, device or port could not be used, 2 bad options.
        interrupt, when given, ends a live run or --serve once it becomes true
        (--serve without it runs until the process ends). */
    static int run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
                   const std::atomic<bool>* interrupt = nullptr);
};

} // namespace korvana
