#pragma once

#include <juce_core/juce_core.h>

namespace korvana
{

/** Decides which running program owns the name of the instance socket: an
    exclusive flock on a lock file beside the socket ("instance.lock"), taken at
    start and held until the program ends (the kernel lets go of it when the
    program dies, however it dies). Only the owner binds or removes the socket, so
    a second start never removes the socket of a live program, however slowly that
    program answers.

    The folder must be a private folder of this user: created with mode 0700 when
    missing, and refused (with the reason) when it is not a real folder, belongs to
    someone else, or is open to the group or others. */
class InstanceLock
{
public:
    enum class State
    {
        owned,         // this program owns the name
        heldElsewhere, // a live program owns it
        refused        // the folder cannot be trusted; see getProblem
    };

    /** Prepares the socket's folder and tries to take the lock, without waiting. */
    explicit InstanceLock(const juce::File& socket);
    /** Lets go of the lock (the socket must be gone by then). */
    ~InstanceLock();

    State getState() const noexcept { return state; }
    bool isOwned() const noexcept { return state == State::owned; }
    const juce::File& getSocket() const noexcept { return socket; }

    /** Tries again to take a lock held elsewhere (its program may have ended).
        True when it is owned now. */
    bool tryTake();

    /** Why the folder was refused, translated, naming the folder; empty unless
        refused. */
    juce::String getProblem() const;

    /** True for a real folder of this user that nobody else may enter. */
    static bool isPrivateFolder(const juce::File& folder);

private:
    enum class Refusal
    {
        none,
        cannotCreate,
        notPrivate
    };

    juce::File socket;
    State state = State::refused;
    Refusal refusal = Refusal::none;
    int fd = -1;

    JUCE_DECLARE_NON_COPYABLE(InstanceLock)
};

} // namespace korvana
