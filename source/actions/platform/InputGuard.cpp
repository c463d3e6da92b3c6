/*
 * Starts a guard process and tells it which keys and buttons the program holds, so they can be
 * released however the program ends. start spawns the program's own executable with the read end
 * of a pipe as its standard input; the program side then writes three-byte records through
 * keyChanged and buttonChanged without blocking. runGuard, in the guard process, applies each
 * record to a HeldSet, rewrites the state file after each read, and on end of file releases
 * everything still held through its own X connection. A guard first releases whatever an earlier
 * run's state file lists.
 */
#include "actions/platform/InputGuard.h"

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <set>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

// Passed to posix_spawn so the guard inherits the program's environment, including the DISPLAY
// that XOpenDisplay(nullptr) reads.
extern char** environ;

namespace korvana
{
namespace
{
/** The state file holds one line per held input: "k CODE" or "b BUTTON". */
struct HeldSet
{
    // Sets, so a repeated press of one code counts once and a single release clears it.
    std::set<int> keys, buttons;

    juce::String toText() const
    {
        juce::String text;
        for (auto k : keys)
            text << "k " << k << "\n";
        for (auto b : buttons)
            text << "b " << b << "\n";
        return text;
    }

    static HeldSet fromText(const juce::String& text)
    {
        HeldSet held;
        for (const auto& line : juce::StringArray::fromLines(text))
        {
            const auto tokens = juce::StringArray::fromTokens(line, " ", "");
            // Lines that are not exactly a kind and an unsigned decimal code are skipped.
            if (tokens.size() != 2 || !tokens[1].containsOnly("0123456789"))
                continue;
            const auto code = tokens[1].getIntValue();
            // Only keycodes 8 to 255 and buttons 1 to 3 are accepted, so "k 300" or "b 4" is
            // ignored and no key can index past the 32-byte keymap in release.
            if (tokens[0] == "k" && code >= 8 && code <= 255)
                held.keys.insert(code);
            else if (tokens[0] == "b" && code >= 1 && code <= 3)
                held.buttons.insert(code);
        }
        return held;
    }
};

/** Writes the state file whole (a file of our own in a private folder). */
void writeState(const juce::File& file, const HeldSet& held)
{
    // A default File means no state file was asked for, so nothing is kept on disk.
    if (file == juce::File())
        return;
    // With nothing held the file is removed, so a missing file means nothing to release.
    if (held.keys.empty() && held.buttons.empty())
    {
        file.deleteFile();
        return;
    }
    // The text goes to a sibling ".new" file first and is then moved over the state file; if that
    // write fails the old file stays as it was.
    const auto temporary = file.getSiblingFile(file.getFileName() + ".new");
    if (temporary.replaceWithText(held.toText()))
        temporary.moveFileTo(file);
}

/** Releases what is held, for keys only those the server still has down. */
void release(Display* display, const HeldSet& held)
{
    // XQueryKeymap fills one bit per keycode 0 to 255; keycode 38 is bit 6 of byte 4.
    char keymap[32] = {};
    XQueryKeymap(display, keymap);
    for (const auto key : held.keys)
        if ((keymap[key / 8] & (1 << (key % 8))) != 0)
            XTestFakeKeyEvent(display, (unsigned)key, False, CurrentTime);
    // Buttons are released without a check, since the keymap covers keys only.
    for (const auto button : held.buttons)
        XTestFakeButtonEvent(display, (unsigned)button, False, CurrentTime);
    // Waits until the server has processed the fake events, before the caller closes the display
    // or exits.
    XSync(display, False);
}

// Installed as the error handler so an X error does not end the guard through Xlib's default
// handler, which exits.
int ignoreErrors(Display*, XErrorEvent*)
{
    return 0;
}
} // namespace

std::unique_ptr<InputGuard> InputGuard::start(const juce::File& executable,
                                              const juce::File& stateFile)
{
    // Both ends are close-on-exec; the dup2 below gives the guard the read end as descriptor 0,
    // where the flag is cleared.
    int fds[2] = {-1, -1};
    if (pipe2(fds, O_CLOEXEC) != 0)
        return {};

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[0], 0);

    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t none, all;
    sigemptyset(&none);
    sigfillset(&all);
    // The guard starts with no blocked signals and every handler at its default, whatever the
    // program set; runGuard then picks what to ignore.
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setsigdefault(&attributes, &all);
    // Process group 0 with POSIX_SPAWN_SETPGROUP makes a new group led by the guard.
    posix_spawnattr_setpgroup(&attributes, 0);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP | POSIX_SPAWN_SETSIGMASK |
                                              POSIX_SPAWN_SETSIGDEF);

    const auto path = executable.getFullPathName().toStdString();
    const auto state = stateFile.getFullPathName().toStdString();
    char* const arguments[] = {const_cast<char*>("korvana"), const_cast<char*>("--input-guard"),
                               const_cast<char*>(state.c_str()), nullptr};
    pid_t pid = -1;
    const int result = posix_spawn(&pid, path.c_str(), &actions, &attributes, arguments, environ);
    // After the spawn, success or not, the program keeps only the write end.
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    ::close(fds[0]);

    if (result != 0)
    {
        ::close(fds[1]);
        return {};
    }
    // The program never waits for the pipe: a guard that falls behind loses a record
    // rather than holding up a gesture.
    fcntl(fds[1], F_SETFL, fcntl(fds[1], F_GETFL) | O_NONBLOCK);
    return std::unique_ptr<InputGuard>(new InputGuard(pid, fds[1]));
}

InputGuard::InputGuard(pid_t p, int fd)
    : pid(p)
    , writeFd(fd)
{
}

// Closing the write end gives the guard end of file; it then has up to 2000 ms to release and exit
// before the destructor returns unreaped.
InputGuard::~InputGuard()
{
    ::close(writeFd);
    // Reaped when it ends, so that no zombie stays behind.
    waitForExit(pid, 2000);
}

bool InputGuard::waitForExit(pid_t pid, int timeoutMs)
{
    // Polls waitpid every 5 ms; ECHILD, a process already reaped or not our child, counts as
    // ended.
    const auto deadline = juce::Time::getMillisecondCounter() + (juce::uint32)timeoutMs;
    for (;;)
    {
        int status = 0;
        const auto r = waitpid(pid, &status, WNOHANG);
        if (r == pid || (r < 0 && errno == ECHILD))
            return true;
        if (juce::Time::getMillisecondCounter() >= deadline)
            return false;
        juce::Thread::sleep(5);
    }
}

void InputGuard::send(unsigned char kind, int code)
{
    // Kind, then the code's low and high bytes: keyDown for keycode 38 is 'K', 38, 0.
    const unsigned char record[3] = {kind, (unsigned char)(code & 0xff),
                                     (unsigned char)((code >> 8) & 0xff)};
    // A failed write, such as EAGAIN on a full pipe, loses the record; three bytes are under
    // PIPE_BUF, so a write is never split.
    [[maybe_unused]] const auto written = ::write(writeFd, record, sizeof(record));
}

void InputGuard::keyChanged(int keycode, bool down)
{
    send(down ? keyDown : keyUp, keycode);
}

void InputGuard::buttonChanged(int button, bool down)
{
    send(down ? buttonDown : buttonUp, button);
}

int InputGuard::runGuard(int recordsFd, const juce::File& stateFile)
{
    // The guard ends when the program does (its pipe closes), not by the signals
    // that ask the program to end.
    for (const int s : {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGPIPE})
        std::signal(s, SIG_IGN);
    // Descriptors 3 to 1023 other than the records descriptor are closed, so the guard keeps none
    // of the program's connections.
    for (int fd = 3; fd < 1024; ++fd)
        if (fd != recordsFd)
            ::close(fd);

    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr)
        return 1;
    XSetErrorHandler(ignoreErrors);

    if (stateFile != juce::File())
    {
        const auto folder = stateFile.getParentDirectory();
        // The folder is created private; an existing one is left as it is.
        mkdir(folder.getFullPathName().toRawUTF8(), 0700);
        // Keys an earlier run left down when it ended together with its guard.
        const auto leftOver = HeldSet::fromText(stateFile.loadFileAsString());
        release(display, leftOver);
        stateFile.deleteFile();
    }

    HeldSet held;
    // Room for 256 records; each read appends after a partial record kept from the last.
    unsigned char buffer[3 * 256];
    size_t filled = 0;
    for (;;)
    {
        const auto n = ::read(recordsFd, buffer + filled, sizeof(buffer) - filled);
        if (n < 0 && errno == EINTR)
            continue;
        // Zero means every copy of the write end has closed.
        if (n <= 0)
            break; // the program has gone
        filled += (size_t)n;

        size_t used = 0;
        // Only whole records are applied: with 7 bytes, two are used, the seventh byte moves to
        // the front and filled becomes 1.
        for (; used + 3 <= filled; used += 3)
        {
            const int code = buffer[used + 1] | (buffer[used + 2] << 8);
            switch (buffer[used])
            {
            case keyDown:
                held.keys.insert(code);
                break;
            case keyUp:
                held.keys.erase(code);
                break;
            case buttonDown:
                held.buttons.insert(code);
                break;
            case buttonUp:
                held.buttons.erase(code);
                break;
            // An unknown kind still consumes its three bytes.
            default:
                break;
            }
        }
        std::copy(buffer + used, buffer + filled, buffer);
        filled -= used;
        writeState(stateFile, held);
    }

    release(display, held);
    // An empty set deletes the state file, as nothing is held any more.
    writeState(stateFile, {});
    XCloseDisplay(display);
    return 0;
}

} // namespace korvana
