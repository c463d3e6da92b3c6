#pragma once

#include "document/DocumentConfig.h"
#include "document/DocumentHost.h"
#include "document/DocumentListener.h"
#include "document/GestureConfig.h"

#include <juce_data_structures/juce_data_structures.h>
#include <juce_gui_extra/juce_gui_extra.h>

#include <map>
#include <vector>

namespace korvana
{

/** The open configuration: one GestureConfig per gesture code, the DocumentConfig,
    the undo history and the listeners. Getters may be called from any thread and hand
    out copies; edits, undo, redo, loading, saving and notifications run on the message
    thread. No lock is held while listeners run or while the undo manager runs an edit. */
class KorvanaDocument : public juce::FileBasedDocument
{
public:
    using Bindings = std::map<GestureCode, GestureConfig>;

    /** @param host the application's services; may be null (nothing is remembered,
                    command states are not announced, warnings go to an alert box). */
    explicit KorvanaDocument(const juce::String& title, DocumentHost* host = nullptr);
    ~KorvanaDocument() override;

    void setHost(DocumentHost* newHost) noexcept { host = newHost; }
    DocumentHost* getHost() const noexcept { return host; }

    /** The 82 bindings of a new document, left hand first, in insertion order. */
    static std::vector<GestureConfig> getDefaultGestureConfigs();

    /** Replaces every binding by the defaults. No undo step, no notification. */
    void resetGestureConfigs();

    /** A copy of the binding for the code, or the default record (code -1) without one. */
    GestureConfig getGestureConfig(GestureCode code) const;
    bool hasGestureConfig(GestureCode code) const;
    /** A copy of every binding, ascending by code. */
    Bindings getGestureConfigs() const;

    /** Changes one binding. Code 0 and a binding equal to the current one are ignored.
        Only a change of an existing binding with undoable true marks the document
        changed and starts a new undo transaction. */
    void setGestureConfig(const GestureConfig& config, bool undoable);

    DocumentConfig getDocumentConfig() const;
    /** Replaces the settings; a record equal to the current one is ignored. */
    void setDocumentConfig(const DocumentConfig& config, bool undoable);

    /** Exchanges the bindings and settings of the two hands, as one undo step. */
    void switchActions();

    juce::UndoManager& getUndoManager() noexcept { return undoManager; }

    /** Adds the listener (once) and calls its documentOpened, then documentChanged. */
    void addDocumentListener(DocumentListener* listener);
    void removeDocumentListener(DocumentListener* listener);
    /** Adds every listener of the other document, in the order it holds them. */
    void takeListenersFrom(KorvanaDocument& other);
    void notifyDocumentChanged();
    /** Tells every listener the document is closing, then clears the changed flag. */
    void notifyDocumentClosing();

    /** Tells the host that command states changed, if there is a host. */
    void commandStatusChanged();

    // juce::FileBasedDocument
    juce::String getDocumentTitle() override;
    juce::Result loadDocument(const juce::File& file) override;
    juce::Result saveDocument(const juce::File& file) override;
    juce::File getLastDocumentOpened() override;
    void setLastDocumentOpened(const juce::File& file) override;
    /** Where the save dialog starts: JUCE's choice with the file type's extension,
        or the same name in the home folder when its folder does not exist (a home
        without a Documents folder would otherwise fail to save). */
    juce::File getSuggestedSaveAsFile(const juce::File& defaultFile) override;

private:
    friend class GestureConfigChangedAction;
    friend class DocumentConfigChangedAction;
    friend class SwitchActionsAction;

    void replaceGestureConfig(const GestureConfig& config);
    void replaceGestureConfigs(const Bindings& newBindings);
    void replaceDocumentConfig(const DocumentConfig& config);

    /** What every undoable edit announces once its data is replaced: performing
        marks the document changed before listeners hear of it, undoing after. */
    void announcePerformedEdit(bool markChanged);
    void announceUndoneEdit(bool markChanged);

    juce::String title;
    DocumentHost* host = nullptr;
    juce::UndoManager undoManager{100, 30};

    mutable juce::ReadWriteLock bindingsLock;
    Bindings bindings;

    juce::ListenerList<DocumentListener> listeners;

    mutable juce::ReadWriteLock settingsLock;
    DocumentConfig settings;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(KorvanaDocument)
};

} // namespace korvana
