#pragma once

#include "document/KorvanaDocument.h"

#include <juce_graphics/juce_graphics.h>

#include <memory>

namespace korvana
{

/** The ready-made profiles installed with the program: .kvn files whose settings
    element also carries a "description". Names and descriptions, and the
    descriptions of the bindings, are written in English and shown translated. */
class ProfileTemplates
{
public:
    struct Template
    {
        juce::File file;
        juce::String name;        ///< translated
        juce::String description; ///< translated
    };

    /** The templates in the folder, in the order of their file names; files that
        are not readable documents are left out. */
    static juce::Array<Template> find(const juce::File& folder);

    /** A new document made from the template: its bindings and settings, the name
        and the bindings' descriptions translated, titled with the template's name,
        with no file of its own (saving asks where) and unchanged. Null, with the
        reason in error, when the file cannot be read. */
    static std::unique_ptr<KorvanaDocument> create(const juce::File& templateFile,
                                                   DocumentHost* host, juce::String& error);
};

} // namespace korvana
