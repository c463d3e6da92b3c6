/*
 * Guards a socket's name with an exclusive flock on a file beside it named after the socket plus
 * ".lock", in a folder that must be private: a real directory owned by the effective user with no
 * group or other permission bits. The constructor makes that folder with mode 0700 when its parent
 * exists, records why it refuses otherwise, and then tries the lock. While another process holds
 * it, tryTake may be called again; the lock lasts as long as the file stays open and is released
 * when the destructor closes it. getProblem turns a refusal into a translated message.
 */
#include "app/InstanceLock.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace korvana
{

bool InstanceLock::isPrivateFolder(const juce::File& folder)
{
    struct stat info
    {
    };
    // lstat does not follow a symbolic link, so a link pointing at a directory fails the S_ISDIR
    // test.
    if (lstat(folder.getFullPathName().toRawUTF8(), &info) != 0)
        return false;
    // Mode 0755 gives 055 under the mask and is refused; 0700 gives 0.
    return S_ISDIR(info.st_mode) && info.st_uid == geteuid() && (info.st_mode & 077) == 0;
}

InstanceLock::InstanceLock(const juce::File& socketToGuard)
    : socket(socketToGuard)
{
    const auto folder = socket.getParentDirectory();
    // mkdir makes one level only, so the parent must already exist; an existing folder is accepted
    // here and judged by the privacy check next.
    if (!folder.getParentDirectory().isDirectory() ||
        (mkdir(folder.getFullPathName().toRawUTF8(), 0700) != 0 && errno != EEXIST))
    {
        refusal = Refusal::cannotCreate;
        return;
    }
    if (!isPrivateFolder(folder))
    {
        refusal = Refusal::notPrivate;
        return;
    }
    state = State::heldElsewhere;
    tryTake();
}

InstanceLock::~InstanceLock()
{
    if (fd >= 0)
        ::close(fd);
}

bool InstanceLock::tryTake()
{
    if (state != State::heldElsewhere)
        return isOwned();

    const auto path = socket.getFullPathName() + ".lock";
    // O_NOFOLLOW makes the open fail when the lock path is a symbolic link.
    const int lockFd =
        ::open(path.toRawUTF8(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0600);
    if (lockFd < 0)
        return false;
    // LOCK_NB fails at once when another process holds the lock, leaving the state heldElsewhere
    // for a later try.
    if (::flock(lockFd, LOCK_EX | LOCK_NB) != 0)
    {
        ::close(lockFd);
        return false;
    }
    fd = lockFd;
    state = State::owned;
    return true;
}

juce::String InstanceLock::getProblem() const
{
    if (state != State::refused)
        return {};
    const auto folder = socket.getParentDirectory().getFullPathName();
    const auto text =
        refusal == Refusal::cannotCreate
            ? juce::translate("The folder '{folder}' could not be created, so a second start of "
                              "{product} cannot hand its document to this one.")
            : juce::translate("The folder '{folder}' belongs to someone else or is open to other "
                              "users, so it is not used: a second start of {product} cannot hand "
                              "its document to this one. Remove the folder, or set "
                              "XDG_RUNTIME_DIR.");
    // The folder's path and the product name are put into the translated text after translation,
    // so the placeholders are the same in every language.
    return text.replace("{folder}", folder).replace("{product}", "Korvana");
}

} // namespace korvana
