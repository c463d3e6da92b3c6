#pragma once

#include "document/DocumentConfig.h"
#include "document/GestureConfig.h"

#include <juce_core/juce_core.h>

#include <map>
#include <memory>

namespace korvana
{

/** Writes a configuration document file (.kvn, XML). */
class DocumentWriter
{
public:
    static constexpr const char* fileExtension = ".kvn";
    static constexpr const char* formatVersion = "1.5.6";

    /** The name written as the file's "os": "linux", "macosx" or "windows". Key numbers
        in a file are the writing system's own, so readers compare this. */
    static juce::String getSystemName();

    /** The whole element tree of a document. */
    static std::unique_ptr<juce::XmlElement>
    createXml(const DocumentConfig& settings, const std::map<GestureCode, GestureConfig>& bindings);

    /** Writes the document to the file's sibling with the .kvn extension. The file is
        written to a temporary file first and then moved over the target, so a failed
        write leaves the previous file intact; the failure is reported in the result. */
    static juce::Result write(const DocumentConfig& settings,
                              const std::map<GestureCode, GestureConfig>& bindings,
                              const juce::File& file);
};

} // namespace korvana
