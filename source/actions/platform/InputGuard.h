#pragma once

#include <juce_core/juce_core.h>

#include <memory>
#include <sys/types.h>

namespace korvana
{

/** Told of every key and button that synthesised input holds: a press before it
    is posted, a release after. */
class HeldInputObserver
{
public:
    virtual ~HeldInputObserver() = default;
    virtual void keyChanged(int keycode, bool down) = 0;
    virtual void buttonChanged(int button, bool down) = 0;
};

/** Keeps a key that XTest pressed from staying down when the program dies.

    The X server has no clean-up for XTest: a key pressed by a client stays down
    after the client is gone, whatever ended it. So the program starts a small guard
    process (the program's own executable with --input-guard) and tells it over a
    pipe which keys and buttons it holds. When the pipe closes (the program ended:
    any way, SIGKILL included) the guard lets go of whatever is still held through
    an X connection of its own, and ends. The guard also notes what is held in a
    state file, so a guard that starts finds what an earlier run left down (both
    ended at once) and releases it first.

    Records are three bytes (kind, code); writes never block the caller. */
class InputGuard : public HeldInputObserver
{
public:
    /** Starts the guard: executable --input-guard stateFile, with the pipe as its
        standard input, in a process group of its own (a terminal's Ctrl+C reaches
        the program, which releases what it holds, not the guard). Null when it
        cannot be started. */
    static std::unique_ptr<InputGuard> start(const juce::File& executable,
                                             const juce::File& stateFile);

    /** Closes the pipe; the guard releases what is still held and ends. */
    ~InputGuard() override;

    void keyChanged(int keycode, bool down) override;
    void buttonChanged(int button, bool down) override;

    pid_t getPid() const noexcept { return pid; }

    /** Waits for the guard to end (after destruction of the pipe's end; tests). */
    static bool waitForExit(pid_t pid, int timeoutMs);

    /** The guard's side: reads records from the descriptor until it closes, and
        releases what is still held on $DISPLAY. Returns the process's exit code. */
    static int runGuard(int recordsFd, const juce::File& stateFile);

    /** The record kinds. */
    enum : unsigned char
    {
        keyDown = 'K',
        keyUp = 'k',
        buttonDown = 'B',
        buttonUp = 'b'
    };

private:
    InputGuard(pid_t pid, int writeFd);
    void send(unsigned char kind, int code);

    pid_t pid;
    int writeFd;

    JUCE_DECLARE_NON_COPYABLE(InputGuard)
};

} // namespace korvana
