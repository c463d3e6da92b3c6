#pragma once

#include "document/KorvanaDocument.h"

#include <functional>
#include <memory>

namespace korvana
{

class KorvanaDialog;
class TemplateChooserComponent;

/** "File > New from Template...": a dialog that lists the ready-made profiles with
    their pictures and descriptions, and makes a new, untitled document from the
    chosen one. The current document is offered for saving first, as "New" does.
    Message thread. */
class NewFromTemplate
{
public:
    struct Services
    {
        /** The folder of the templates (looked at each time the dialog opens). */
        juce::File folder;
        /** The document the new one receives its listeners from; null: no document. */
        std::function<KorvanaDocument*()> currentDocument;
        /** Replaces the current document with the new one. */
        std::function<void(std::unique_ptr<KorvanaDocument>)> setDocument;
        DocumentHost* host = nullptr;
        /** The window the dialog is centred on. */
        juce::Component* relativeTo = nullptr;
        int dialogButtons = 0;
    };

    explicit NewFromTemplate(Services services);
    ~NewFromTemplate();

    /** Reads the folder again and shows the dialog. */
    void show();

    /** Makes a document from the template and puts it in place of the current one,
        after the current one was saved or let go; false (with a message shown) when
        the file cannot be read, or when the user kept the current document. */
    bool create(const juce::File& templateFile);

    KorvanaDialog& getDialog() noexcept { return *dialog; }

private:
    Services services;
    TemplateChooserComponent* chooser = nullptr; // inside dialog
    std::unique_ptr<KorvanaDialog> dialog;
};

} // namespace korvana
