// korvana-make-templates FOLDER: writes the ready-made profiles (TemplateBook) as
// .kvn files into FOLDER, each with its background picture drawn by
// TemplateArtwork and its description in the "description" attribute of the
// document's settings element (readers that do not know it skip it).

#include "document/DocumentWriter.h"
#include "document/TemplateBook.h"
#include "editors/TemplateArtwork.h"

#include <juce_events/juce_events.h>

#include <iostream>
#include <map>

int main(int argc, char* argv[])
{
    if (argc != 2)
    {
        std::cerr << "usage: korvana-make-templates FOLDER\n";
        return 2;
    }
    const juce::ScopedJuceInitialiser_GUI juce; // fonts and image formats
    const juce::File folder(
        juce::File::getCurrentWorkingDirectory().getChildFile(juce::String::fromUTF8(argv[1])));
    if (!folder.createDirectory())
    {
        std::cerr << "korvana-make-templates: cannot create " << folder.getFullPathName() << '\n';
        return 1;
    }

    for (const auto& entry : korvana::TemplateBook::entries())
    {
        const auto settings =
            entry.settings.withName(entry.name)
                .withBackgroundImage(korvana::TemplateArtwork::draw(entry.picture));
        std::map<korvana::GestureCode, korvana::GestureConfig> bindings;
        for (const auto& binding : entry.bindings)
            bindings[binding.gestureCode] = binding;

        auto xml = korvana::DocumentWriter::createXml(settings, bindings);
        auto* game = xml != nullptr && xml->getChildByName("leap") != nullptr
                         ? xml->getChildByName("leap")->getChildByName("game")
                         : nullptr;
        if (game == nullptr)
        {
            std::cerr << "korvana-make-templates: no document for " << entry.fileName << '\n';
            return 1;
        }
        game->setAttribute("description", entry.description);

        const auto file = folder.getChildFile(entry.fileName);
        juce::XmlElement::TextFormat format;
        format.lineWrapLength = 60;
        if (!xml->writeTo(file, format))
        {
            std::cerr << "korvana-make-templates: cannot write " << file.getFullPathName() << '\n';
            return 1;
        }
    }
    return 0;
}
