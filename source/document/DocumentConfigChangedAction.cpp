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
    document.replaceDocumentConfig(newConfig);
    if (markChanged)
        document.changed();
    document.notifyDocumentChanged();
    document.commandStatusChanged();
    return true;
}

bool DocumentConfigChangedAction::undo()
{
    document.replaceDocumentConfig(previousConfig);
    document.notifyDocumentChanged();
    if (markChanged)
        document.changed();
    document.commandStatusChanged();
    return true;
}

} // namespace korvana
