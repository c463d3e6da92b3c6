/*
 * Ties the focus watcher, the profile switcher and the notification window together, acting as the
 * switcher's host. Focus changes, document replacements and saves are passed on to the switcher.
 * The switcher calls back to ask for the open file and its unsaved state, to read and install a
 * profile, and to report a switch, a wait or a failure. Those reports become notices and tooltip
 * updates.
 */
#include "app/ProfileFollower.h"

#include "app/ActiveWindowWatcher.h"
#include "document/DocumentReader.h"
#include "document/KorvanaDocument.h"
#include "feedback/ProfileNotice.h"

namespace korvana
{
namespace
{
/** Reads a profile without recording it as recently opened. */
std::unique_ptr<KorvanaDocument> readProfile(const juce::File& file, DocumentHost* host,
                                             juce::String& error)
{
    // A default File stands for an untitled profile: the document is made empty under the
    // translated "untitled" name and nothing is read.
    auto document = std::make_unique<KorvanaDocument>(
        file == juce::File() ? juce::translate("untitled") : file.getFileNameWithoutExtension(),
        host);
    if (file == juce::File())
        return document;
    const auto result = DocumentReader::read(file, *document);
    if (result.failed())
    {
        error = result.getErrorMessage();
        return nullptr;
    }
    // The document gets the file with the .kvn extension, its undo history is cleared and it is
    // marked unchanged. A freshly switched profile therefore does not start out with unsaved
    // changes that would hold up the next switch.
    document->setFile(file.withFileExtension(".kvn"));
    document->getUndoManager().clearUndoHistory();
    document->setChangedFlag(false);
    return document;
}
} // namespace

ProfileFollower::ProfileFollower(Options o)
    : options(std::move(o))
    , switcher(*this)
    , notice(std::make_unique<ProfileNotice>(options.liftWindow))
{
    // The watcher is created last; its callback reaches focusChanged, which uses the switcher and
    // notice built before it.
    if (options.watchFocus)
        watcher = std::make_unique<ActiveWindowWatcher>(
            [this](const ApplicationProfiles::Program& program) { focusChanged(program); });
}

ProfileFollower::~ProfileFollower()
{
    watcher = nullptr; // no focus change arrives after this
}

juce::String ProfileFollower::toolTipFor(const juce::String& profileName,
                                         const juce::String& program)
{
    if (program.isEmpty())
        return juce::translate("Korvana - profile {profile}").replace("{profile}", profileName);
    return juce::translate("Korvana - profile {profile} for {program}")
        .replace("{profile}", profileName)
        .replace("{program}", program);
}

void ProfileFollower::setProfiles(const ApplicationProfiles& profiles)
{
    switcher.setProfiles(profiles);
    updateToolTip();
}

void ProfileFollower::documentReplaced()
{
    switcher.openedByHand(getOpenProfile()); // ignored while the switcher switches
    updateToolTip();
}

void ProfileFollower::documentStateChanged()
{
    switcher.documentStateChanged();
}

void ProfileFollower::focusChanged(const ApplicationProfiles::Program& program)
{
    switcher.focusChanged(program);
    updateToolTip();
}

juce::File ProfileFollower::getOpenProfile()
{
    auto* document = options.document ? options.document() : nullptr;
    return document != nullptr ? document->getFile() : juce::File();
}

bool ProfileFollower::hasUnsavedChanges()
{
    auto* document = options.document ? options.document() : nullptr;
    return document != nullptr && document->hasChangedSinceSaved();
}

bool ProfileFollower::switchTo(const juce::File& profile, juce::String& error)
{
    auto document = readProfile(profile, options.documentHost, error);
    if (document == nullptr || !options.replaceDocument)
        return false;
    // If replacing the document leads back to documentReplaced, the switcher ignores that
    // openedByHand call, because its switching flag is set for the length of this call.
    options.replaceDocument(std::move(document));
    return true;
}

void ProfileFollower::switched(const juce::String& profileName, const juce::String& program)
{
    notify(profileName,
           program.isEmpty()
               ? juce::String()
               : juce::translate("Profile for {program}").replace("{program}", program));
    updateToolTip();
}

void ProfileFollower::waiting(const juce::String& profileName, const juce::String& waitingFor)
{
    notify(waitingFor,
           juce::translate("Save it to switch to {profile}").replace("{profile}", profileName));
}

void ProfileFollower::failed(const juce::String& message)
{
    notify(juce::translate("Profile not switched"), message);
}

void ProfileFollower::notify(const juce::String& title, const juce::String& detail)
{
    // With no showNotices function set, notices are always shown.
    if (!options.showNotices || options.showNotices())
        notice->show(title, detail);
}

void ProfileFollower::updateToolTip()
{
    if (!options.setToolTip)
        return;
    // With no active profiles the tooltip is the bare name. Otherwise it holds the open document's
    // title and the focused program's display name, and uses the shorter text when that name is
    // empty.
    if (!switcher.getProfiles().isActive())
    {
        options.setToolTip("Korvana");
        return;
    }
    auto* document = options.document ? options.document() : nullptr;
    const auto name = document != nullptr ? document->getDocumentTitle() : juce::String();
    options.setToolTip(toolTipFor(name, switcher.getFocusedProgram().getDisplayName()));
}

} // namespace korvana
