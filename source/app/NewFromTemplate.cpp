/*
 * Builds the "New from Template" dialog around a template chooser and turns a chosen template file
 * into the open document. The chooser's create callback defers to create(), which first asks the
 * current document to save, then builds the new document through ProfileTemplates and hands it to
 * services.setDocument. The chooser's close callback only hides the dialog, and show() reloads the
 * template list each time it opens.
 */
#include "app/NewFromTemplate.h"

#include "document/DocumentReader.h"
#include "document/ProfileTemplates.h"
#include "editors/KorvanaDialog.h"
#include "editors/TemplateChooserComponent.h"

namespace korvana
{

namespace
{
/** The background picture the template carries, or an invalid image. */
juce::Image pictureOf(const juce::File& file)
{
    // The whole template is read into a throwaway document only to take its background picture; a
    // failed read gives an invalid image.
    KorvanaDocument document("template");
    if (DocumentReader::read(file, document).failed())
        return {};
    return document.getDocumentConfig().getBackgroundImage();
}
} // namespace

NewFromTemplate::NewFromTemplate(Services s)
    : services(std::move(s))
{
    TemplateChooserComponent::Services chooserServices;
    chooserServices.create = [this](const juce::File& file)
    {
        // After the dialog has gone: saving the current document may ask first.
        juce::MessageManager::callAsync([this, file] { create(file); });
    };
    chooserServices.close = [this]
    {
        if (dialog != nullptr)
            dialog->setVisible(false);
    };
    chooserServices.picture = pictureOf;
    chooser = new TemplateChooserComponent(std::move(chooserServices));
    dialog =
        std::make_unique<KorvanaDialog>(chooser, services.relativeTo, 0, 0, services.dialogButtons);
    dialog->setName(juce::translate("New from Template"));
}

NewFromTemplate::~NewFromTemplate() = default;

void NewFromTemplate::show()
{
    chooser->setTemplates(ProfileTemplates::find(services.folder));
    dialog->setVisible(true);
    dialog->toFront(true);
    chooser->getList().grabKeyboardFocus();
}

bool NewFromTemplate::create(const juce::File& templateFile)
{
    // Without a document provider or a current document, or when saving is cancelled or fails,
    // nothing is replaced and false comes back.
    auto* current = services.currentDocument ? services.currentDocument() : nullptr;
    if (current == nullptr ||
        current->saveIfNeededAndUserAgrees() != juce::FileBasedDocument::savedOk)
        return false;

    juce::String error;
    auto made = ProfileTemplates::create(templateFile, services.host, error);
    if (made == nullptr)
    {
        juce::AlertWindow::showMessageBoxAsync(juce::MessageBoxIconType::WarningIcon,
                                               juce::translate("New from Template"), error);
        return false;
    }
    services.setDocument(std::move(made));
    return true;
}

} // namespace korvana
