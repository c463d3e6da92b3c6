/*
 * An undoable step that switches the document's whole config between two stored values. perform
 * installs the new config and undo restores the previous one. Each then tells the document whether
 * the edit should mark it changed.
 */
#include "document/DocumentConfigChangedAction.h"

#include "document/KorvanaDocument.h"

namespace korvana
{

DocumentConfigChangedAction::DocumentConfigChangedAction(KorvanaDocument& document_,
                                                         const DocumentConfig& newConfig_,
                                                         const DocumentConfig& previousConfig_,
                                                         bool markChanged_)
    : document(document_)
    , newConfig(newConfig_)
    , previousConfig(previousConfig_)
    , markChanged(markChanged_)
{
}

bool DocumentConfigChangedAction::perform()
{
    // Replacing the config before announcing the edit means anything reacting to the announcement
    // sees the config just installed.
    document.replaceDocumentConfig(newConfig);
    document.announcePerformedEdit(markChanged);
    return true;
}

bool DocumentConfigChangedAction::undo()
{
    // The previous config is restored whole, so undo does not depend on which single field the
    // edit changed.
    document.replaceDocumentConfig(previousConfig);
    document.announceUndoneEdit(markChanged);
    return true;
}

} // namespace korvana
