// GCC 12+ mistakes juce::ListenerList's iterator, which links itself into the list
// only for the duration of a call, for a dangling pointer.
#if defined(__GNUC__) && !defined(__clang__) && __GNUC__ >= 12
#pragma GCC diagnostic ignored "-Wdangling-pointer"
#endif

#include "document/KorvanaDocument.h"

#include "document/DocumentConfigChangedAction.h"
#include "document/DocumentReader.h"
#include "document/DocumentWriter.h"
#include "document/GestureConfigChangedAction.h"
#include "document/SwitchActionsAction.h"

namespace korvana
{
namespace
{
juce::String withProduct(const char* text)
{
    // Translates first and substitutes afterwards, so the translation table keys keep the
    // "{product}" placeholder and every language gets the program's name inserted the same way.
    return juce::translate(text).replace("{product}", "Korvana");
}

/** The left hand's default codes in insertion order; the right hand's are these plus 1. */
constexpr GestureCode leftDefaultCodes[] = {
    0x1711,  0x1721,  0x1731,  0x1741,  0x1831,  0x1841, 0x2711, 0x2721,  0x2731,  0x2741,  0x2831,
    0x2841,  0x3711,  0x3721,  0x3731,  0x3741,  0x3831, 0x3841, 0x10411, 0x10421, 0x10531, 0x10551,
    0x10541, 0x10521, 0x10A01, 0x311,   0x321,   0x331,  0x341,  0x351,   0x361,   0x30411, 0x30421,
    0x30511, 0x30531, 0x30551, 0x30541, 0x30521, 0x901,  0xB01,  0x30A01};
} // namespace

KorvanaDocument::KorvanaDocument(const juce::String& title_, DocumentHost* host_)
    : juce::FileBasedDocument(DocumentWriter::fileExtension, "*.kvn",
                              withProduct("Open a {product} file..."),
                              withProduct("Save as a {product} file..."))
    , title(title_)
    , host(host_)
{
    resetGestureConfigs();
}

KorvanaDocument::~KorvanaDocument()
{
    // The undo history refers to this document; drop it before the data goes.
    undoManager.clearUndoHistory();
}

std::vector<GestureConfig> KorvanaDocument::getDefaultGestureConfigs()
{
    std::vector<GestureConfig> defaults;
    // Each code yields one record per hand, so the vector holds twice as many records as the
    // table: 41 codes give 82.
    defaults.reserve(2 * std::size(leftDefaultCodes));
    for (const int hand : {GestureHand::left, GestureHand::right})
    {
        for (const GestureCode leftCode : leftDefaultCodes)
        {
            GestureConfig config;
            config.gestureCode = leftCode + (hand - GestureHand::left);
            // The category is taken from the left code for both hands; every other default keeps
            // action none and the remaining default fields.
            if (gestureCategory(leftCode) == GestureCategory::rapidMultiTaps)
                config.action = ActionKind::switchMode;
            defaults.push_back(config);
        }
    }
    return defaults;
}

void KorvanaDocument::resetGestureConfigs()
{
    Bindings defaults;
    // emplace keeps the first record for a code, so a code repeated in the defaults would keep its
    // first entry.
    for (const auto& config : getDefaultGestureConfigs())
        defaults.emplace(config.gestureCode, config);

    // The new map is built before the lock, so readers are blocked only for the move itself.
    const juce::ScopedWriteLock lock(bindingsLock);
    bindings = std::move(defaults);
}

GestureConfig KorvanaDocument::getGestureConfig(GestureCode code) const
{
    const juce::ScopedReadLock lock(bindingsLock);
    const auto found = bindings.find(code);
    // A missing code yields the default-constructed record (gestureCode -1, action none), not an
    // entry for the asked code.
    return found != bindings.end() ? found->second : GestureConfig();
}

bool KorvanaDocument::hasGestureConfig(GestureCode code) const
{
    const juce::ScopedReadLock lock(bindingsLock);
    return bindings.count(code) != 0;
}

KorvanaDocument::Bindings KorvanaDocument::getGestureConfigs() const
{
    const juce::ScopedReadLock lock(bindingsLock);
    return bindings;
}

void KorvanaDocument::setGestureConfig(const GestureConfig& config, bool undoable)
{
    // Code 0 is never stored, whatever the rest of the record holds.
    if (config.gestureCode == 0)
        return;

    std::unique_ptr<GestureConfigChangedAction> action;
    bool markChanged = false;
    {
        const juce::ScopedReadLock lock(bindingsLock);
        const auto found = bindings.find(config.gestureCode);
        std::optional<GestureConfig> previous;
        if (found != bindings.end())
        {
            if (found->second == config)
                return;
            previous = found->second;
        }
        // A new binding (no previous record) never marks the document changed, even with undoable
        // true, and its undo restores nothing.
        markChanged = previous.has_value() && undoable;
        action = std::make_unique<GestureConfigChangedAction>(*this, config, std::move(previous),
                                                              markChanged);
    }

    // Without a new transaction the action joins whichever transaction is open, so a non-undoable
    // edit is undone together with the preceding step.
    if (markChanged)
        undoManager.beginNewTransaction();
    undoManager.perform(action.release());
}

DocumentConfig KorvanaDocument::getDocumentConfig() const
{
    const juce::ScopedReadLock lock(settingsLock);
    return settings;
}

void KorvanaDocument::setDocumentConfig(const DocumentConfig& config, bool undoable)
{
    // Compares against a copy taken under the settings lock; the lock is not held while the action
    // runs.
    const auto current = getDocumentConfig();
    if (config == current)
        return;

    if (undoable)
        undoManager.beginNewTransaction();
    undoManager.perform(new DocumentConfigChangedAction(*this, config, current, undoable));
}

void KorvanaDocument::switchActions()
{
    // Always opens its own transaction, so the exchange is undone on its own.
    undoManager.beginNewTransaction();
    undoManager.perform(new SwitchActionsAction(*this, true));
}

void KorvanaDocument::addDocumentListener(DocumentListener* listener)
{
    if (listener == nullptr)
        return;

    listeners.add(listener); // ignores a listener that is already there
    // These callbacks run on every call, including for a listener that was already registered.
    listener->documentOpened(this);
    listener->documentChanged(this);
}

void KorvanaDocument::removeDocumentListener(DocumentListener* listener)
{
    listeners.remove(listener);
}

void KorvanaDocument::takeListenersFrom(KorvanaDocument& other)
{
    // Copied first: a listener may detach itself from the other document when called.
    const auto others = other.listeners.getListeners();
    // Each listener is also told documentOpened and documentChanged about this document; it stays
    // registered with the other one.
    for (auto* listener : others)
        addDocumentListener(listener);
}

void KorvanaDocument::notifyDocumentChanged()
{
    listeners.call([this](DocumentListener& l) { l.documentChanged(this); });
}

void KorvanaDocument::notifyDocumentClosing()
{
    listeners.call([this](DocumentListener& l) { l.documentClosing(this); });
    // Cleared only after the listeners ran, so they still see the flag as it was.
    setChangedFlag(false);
}

void KorvanaDocument::commandStatusChanged()
{
    if (host != nullptr)
        host->commandStatusChanged();
}

void KorvanaDocument::announcePerformedEdit(bool markChanged)
{
    if (markChanged)
        changed();
    notifyDocumentChanged();
    commandStatusChanged();
}

void KorvanaDocument::announceUndoneEdit(bool markChanged)
{
    notifyDocumentChanged();
    if (markChanged)
        changed();
    commandStatusChanged();
}

juce::String KorvanaDocument::getDocumentTitle()
{
    return title;
}

juce::Result KorvanaDocument::loadDocument(const juce::File& file)
{
    const auto result = DocumentReader::read(file, *this);
    if (result.failed())
        return result;

    // The old undo steps would replace bindings of the previous contents, so history is dropped
    // once the read succeeds; a failed read keeps history, title and flag as they were.
    undoManager.clearUndoHistory();
    title = file.getFileNameWithoutExtension();
    setChangedFlag(false);
    commandStatusChanged();
    return result;
}

juce::Result KorvanaDocument::saveDocument(const juce::File& file)
{
    // Writes copies taken under each lock, so the writer never sees a half-replaced map.
    const auto result = DocumentWriter::write(getDocumentConfig(), getGestureConfigs(), file);
    if (result.failed())
        return result;

    title = file.getFileNameWithoutExtension();
    // Undo history is kept after saving, unlike after loading.
    setChangedFlag(false);
    commandStatusChanged();
    return result;
}

juce::File KorvanaDocument::getLastDocumentOpened()
{
    return host != nullptr ? host->getLastDocumentOpened() : juce::File();
}

juce::File KorvanaDocument::getSuggestedSaveAsFile(const juce::File& defaultFile)
{
    auto file = defaultFile;
    // A default file inside a missing folder falls back to the same file name directly in the home
    // folder.
    if (!file.getParentDirectory().isDirectory())
        file = juce::File::getSpecialLocation(juce::File::userHomeDirectory)
                   .getChildFile(defaultFile.getFileName());
    return juce::FileBasedDocument::getSuggestedSaveAsFile(file);
}

void KorvanaDocument::setLastDocumentOpened(const juce::File& file)
{
    if (host != nullptr)
        host->setLastDocumentOpened(file);
}

void KorvanaDocument::replaceGestureConfig(const GestureConfig& config)
{
    const juce::ScopedWriteLock lock(bindingsLock);
    // emplace does not overwrite an existing key, so the old entry is erased first.
    bindings.erase(config.gestureCode);
    bindings.emplace(config.gestureCode, config);
}

void KorvanaDocument::replaceGestureConfigs(const Bindings& newBindings)
{
    Bindings copy = newBindings;
    // The lock is declared after the copy, so it is released before the copy, now holding the old
    // bindings, is destroyed; the old map is freed outside the lock.
    const juce::ScopedWriteLock lock(bindingsLock);
    bindings.swap(copy);
}

void KorvanaDocument::replaceDocumentConfig(const DocumentConfig& config)
{
    DocumentConfig copy = config;
    {
        const juce::ScopedWriteLock lock(settingsLock);
        std::swap(settings, copy);
    }
    // The old record (and possibly the last reference to its picture) dies here,
    // outside the lock.
}

} // namespace korvana
