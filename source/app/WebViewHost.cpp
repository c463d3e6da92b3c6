#include "app/WebViewHost.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

namespace juce
{
// The web view process's entry point, in the framework's browser code.
int juce_gtkWebkitMain(int argc, const char* argv[]);
} // namespace juce

namespace korvana
{
namespace
{
/** More than any message of the view's: a length beyond it means the stream is broken. */
constexpr size_t longestMessage = 16 * 1024 * 1024;

/** The view's process reads its messages as single-byte text: an address goes to it
    with every byte beyond ASCII written as a percent escape, as URLs allow. */
juce::String asciiAddress(const juce::String& address)
{
    juce::String result;
    for (const char* byte = address.toRawUTF8(); *byte != 0; ++byte)
    {
        const auto value = static_cast<unsigned char>(*byte);
        if (value < 0x80)
            result << juce::String::charToString(static_cast<juce::juce_wchar>(value));
        else
            result << "%" << juce::String::toHexString(static_cast<int>(value)).toUpperCase();
    }
    return result;
}
} // namespace

WebViewHost::WebViewHost()
{
    setOpaque(true);
    launch();
}

WebViewHost::~WebViewHost()
{
    end();
}

void WebViewHost::launch()
{
    // Sockets rather than pipes: a message to a view that has just gone fails
    // without a signal.
    int commands[2] = {-1, -1};
    int events[2] = {-1, -1};
    if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, commands) != 0)
        return;
    if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, events) != 0)
    {
        close(commands[0]);
        close(commands[1]);
        return;
    }

    // Everything the child needs is made before the fork: after it, the child only
    // execs (or, in a program that is no application of its own, runs the view).
    const auto executable = juce::File::getSpecialLocation(juce::File::currentExecutableFile)
                                .getFullPathName()
                                .toStdString();
    const auto readEnd = std::to_string(commands[1]);
    const auto writeEnd = std::to_string(events[1]);
    const char* arguments[] = {executable.c_str(), "--juce-gtkwebkitfork-child", readEnd.c_str(),
                               writeEnd.c_str(), nullptr};
    const bool ownProgram = juce::JUCEApplicationBase::isStandaloneApp();

    const pid_t pid = fork();
    if (pid == 0)
    {
        fcntl(commands[1], F_SETFD, 0);
        fcntl(events[1], F_SETFD, 0);
        close(commands[0]);
        close(events[0]);
        if (ownProgram)
        {
            execv(arguments[0], const_cast<char* const*>(arguments));
            _exit(127);
        }
        _exit(juce::juce_gtkWebkitMain(4, arguments));
    }

    close(commands[1]);
    close(events[1]);
    if (pid < 0)
    {
        close(commands[0]);
        close(events[0]);
        return;
    }
    child = pid;
    toView = commands[0];
    fromView = events[0];
    fcntl(fromView, F_SETFL, fcntl(fromView, F_GETFL) | O_NONBLOCK);
    juce::LinuxEventLoop::registerFdCallback(fromView, [this](int) { readFromView(); });
}

void WebViewHost::end()
{
    if (fromView >= 0)
    {
        juce::LinuxEventLoop::unregisterFdCallback(fromView);
        close(fromView);
        fromView = -1;
    }
    if (toView >= 0)
    {
        close(toView);
        toView = -1;
    }
    embedded.reset();
    if (child > 0)
    {
        // The view keeps nothing worth an orderly end, and a view that is asked
        // politely may be too busy to listen: it is ended for certain, then reaped.
        kill(child, SIGKILL);
        while (waitpid(child, nullptr, 0) < 0 && errno == EINTR)
        {
        }
        child = 0;
    }
    repaint();
}

void WebViewHost::goToURL(const juce::String& address)
{
    auto* parameters = new juce::DynamicObject();
    parameters->setProperty("url", asciiAddress(address));
    send("goToURL", juce::var(parameters));
}

void WebViewHost::send(const juce::String& command, const juce::var& parameters)
{
    if (toView < 0)
        return;
    auto* message = new juce::DynamicObject();
    message->setProperty("cmd", command);
    if (!parameters.isVoid())
        message->setProperty("params", parameters);
    const auto json = juce::JSON::toString(juce::var(message), true);

    const size_t length = json.getNumBytesAsUTF8();
    juce::MemoryBlock bytes(&length, sizeof(length));
    bytes.append(json.toRawUTF8(), length);
    const auto* data = static_cast<const char*>(bytes.getData());
    size_t written = 0;
    while (written < bytes.getSize())
    {
        const auto n = ::send(toView, data + written, bytes.getSize() - written, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return; // the view has gone: its end is seen where it is read
        written += static_cast<size_t>(n);
    }
}

void WebViewHost::readFromView()
{
    bool gone = false;
    char buffer[4096];
    for (;;)
    {
        const auto n = read(fromView, buffer, sizeof(buffer));
        if (n > 0)
            received.append(buffer, static_cast<size_t>(n));
        else if (n < 0 && errno == EINTR)
            continue;
        else
        {
            gone = n == 0 || (errno != EAGAIN && errno != EWOULDBLOCK);
            break;
        }
    }

    const juce::Component::SafePointer<WebViewHost> self(this);
    size_t offset = 0;
    const auto* data = static_cast<const char*>(received.getData());
    const auto available = [&] { return received.getSize() - offset; };

    // First the id of the view's window, to be embedded here.
    if (!haveWindow && available() >= sizeof(unsigned long))
    {
        unsigned long window = 0;
        std::memcpy(&window, data, sizeof(window));
        offset += sizeof(window);
        haveWindow = true;
        embedded = std::make_unique<juce::XEmbedComponent>(window, true, false);
        addAndMakeVisible(*embedded);
        resized();
    }
    while (haveWindow && available() >= sizeof(size_t))
    {
        size_t length = 0;
        std::memcpy(&length, data + offset, sizeof(length));
        if (length > longestMessage)
        {
            gone = true;
            break;
        }
        if (available() - sizeof(size_t) < length)
            break;
        const auto json = juce::String::fromUTF8(data + offset + sizeof(size_t), (int)length);
        offset += sizeof(size_t) + length;
        const auto message = juce::JSON::fromString(json);
        handleMessage(message.getProperty("cmd", {}).toString(), message.getProperty("params", {}));
        if (self == nullptr)
            return; // a listener deleted the host
    }
    received.removeSection(0, offset);

    if (gone)
    {
        end();
        if (onProcessEnded != nullptr)
            onProcessEnded();
    }
}

void WebViewHost::handleMessage(const juce::String& command, const juce::var& parameters)
{
    const auto address = parameters.getProperty("url", {}).toString();
    if (command == "pageAboutToLoad")
    {
        const bool allow = onPageAboutToLoad == nullptr || onPageAboutToLoad(address);
        // The view holds the navigation until it hears the decision.
        const juce::int64 decision = parameters.getProperty("decision_id", juce::var(0));
        if (decision != 0)
        {
            auto* answer = new juce::DynamicObject();
            answer->setProperty("decision_id", decision);
            answer->setProperty("allow", allow);
            send("decision", juce::var(answer));
        }
    }
    else if (command == "pageFinishedLoading")
    {
        if (onPageFinished != nullptr)
            onPageFinished(address);
    }
    else if (command == "pageLoadHadNetworkError")
    {
        const auto error = parameters.getProperty("error", "Unknown error").toString();
        if (onLoadError != nullptr && onLoadError(error))
            goToURL("data:text/plain," + juce::URL::addEscapeChars(error, false));
    }
}

void WebViewHost::paint(juce::Graphics& g)
{
    g.fillAll(juce::Colours::white);
}

void WebViewHost::resized()
{
    if (embedded != nullptr)
        embedded->setBounds(getLocalBounds());
}

} // namespace korvana
