/*
 * Applies one binding change for the undo manager through the document's private replace and
 * announce calls. Both perform and undo always report success. Undo restores and announces only
 * when a previous binding was recorded; otherwise it leaves the document and its listeners
 * untouched.
 */
#include "document/GestureConfigChangedAction.h"

#include "document/KorvanaDocument.h"

namespace korvana
{

GestureConfigChangedAction::GestureConfigChangedAction(KorvanaDocument& document_,
                                                       const GestureConfig& newConfig_,
                                                       std::optional<GestureConfig> previousConfig_,
                                                       bool markChanged_)
    : document(document_)
    , newConfig(newConfig_)
    , previousConfig(std::move(previousConfig_))
    , markChanged(markChanged_)
{
}

bool GestureConfigChangedAction::perform()
{
    document.replaceGestureConfig(newConfig);
    document.announcePerformedEdit(markChanged);
    return true;
}

bool GestureConfigChangedAction::undo()
{
    if (!previousConfig.has_value())
        return true;

    document.replaceGestureConfig(*previousConfig);
    document.announceUndoneEdit(markChanged);
    return true;
}

} // namespace korvana
