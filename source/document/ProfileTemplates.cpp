/*
 * Lists the .kvn template files of a folder and turns one of them into a new document. Both paths
 * go through readTexts, which loads a file no larger than DocumentReader::maxDocumentBytes and
 * takes the name and description attributes of the root's leap/game element. find keeps only the
 * files where that succeeds. create then has DocumentReader fill a fresh document and rewrites its
 * name and binding descriptions in translated form. Those rewrites are wiped from the undo history
 * and the changed flag is cleared, so the result opens untouched.
 */
#include "document/ProfileTemplates.h"

#include "document/DocumentReader.h"

namespace korvana
{
namespace
{
/** The name and description as the file holds them (English), or false. */
bool readTexts(const juce::File& file, juce::String& name, juce::String& description)
{
    // Only the settings element is wanted: a template is small, so the whole file
    // is parsed, but nothing else is kept.
    if (!file.existsAsFile() || file.getSize() > DocumentReader::maxDocumentBytes)
        return false;
    juce::XmlDocument parser(file.loadFileAsString());
    const auto root = parser.getDocumentElement();
    // Each step tolerates a missing element: a parse failure gives a null root, and any absent
    // child leaves game null, which returns false.
    const auto* leap = root != nullptr ? root->getChildByName("leap") : nullptr;
    const auto* game = leap != nullptr ? leap->getChildByName("game") : nullptr;
    if (game == nullptr)
        return false;
    name = game->getStringAttribute("name");
    description = game->getStringAttribute("description");
    // A game element with an empty or absent name counts as unreadable, so find leaves the file
    // out and create refuses it.
    return name.isNotEmpty();
}
} // namespace

juce::Array<ProfileTemplates::Template> ProfileTemplates::find(const juce::File& folder)
{
    juce::Array<Template> found;
    // A default File has an empty path; both it and a path that is not a directory give an empty
    // list.
    if (folder == juce::File() || !folder.isDirectory())
        return found;
    auto files = folder.findChildFiles(juce::File::findFiles, false, "*.kvn");
    // Sorted so that the templates are listed in path order rather than in the order the folder
    // search returns them.
    files.sort();
    for (const auto& file : files)
    {
        juce::String name, description;
        if (readTexts(file, name, description))
            found.add({file, juce::translate(name), juce::translate(description)});
    }
    return found;
}

std::unique_ptr<KorvanaDocument> ProfileTemplates::create(const juce::File& templateFile,
                                                          DocumentHost* host, juce::String& error)
{
    juce::String name, description;
    if (!readTexts(templateFile, name, description))
    {
        error = juce::translate("The profile template '{filename}' could not be read.")
                    .replace("{filename}", templateFile.getFileName());
        return nullptr;
    }

    // The title is the translated name; the untranslated name is kept so the settings below can be
    // translated from it too.
    auto document = std::make_unique<KorvanaDocument>(juce::translate(name), host);
    const auto result = DocumentReader::read(templateFile, *document);
    if (result.failed())
    {
        error = result.getErrorMessage();
        return nullptr;
    }

    // Made for the user's language: the name and each binding's description.
    document->setDocumentConfig(document->getDocumentConfig().withName(juce::translate(name)),
                                false);
    for (const auto& entry : document->getGestureConfigs())
    {
        auto binding = entry.second;
        if (binding.description.isEmpty())
            continue;
        binding.description = juce::translate(binding.description);
        document->setGestureConfig(binding, false);
    }
    // Clearing the history after the translation edits keeps the user from undoing back to the
    // English texts, and the cleared flag marks the new document unchanged.
    document->getUndoManager().clearUndoHistory();
    document->setChangedFlag(false);
    return document;
}

} // namespace korvana
